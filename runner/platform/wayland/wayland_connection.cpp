/*
 * Runs a private libwayland connection and keeps a table of the globals the compositor advertises.
 * Once the event loop runs, the socket notifier calls readAndDispatch(), which reads events, runs
 * their listeners and emits dispatched(); before that, blockingRoundTrip() polls the socket
 * itself. Both kinds of round trip send a sync through startSync() and watch a shared flag that
 * onSyncDone() sets. After markLost() the connection stays dead, and binding, flushing and new
 * round trips do nothing.
 */
#include "wayland_connection.h"

#include <QCoroSignal>
#include <QDeadlineTimer>
#include <QPointer>

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <poll.h>

namespace orvane {

std::unique_ptr<WaylandConnection> WaylandConnection::open(std::chrono::milliseconds limit)
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return nullptr;
    std::unique_ptr<WaylandConnection> connection(new WaylandConnection(display));
    // The constructor has already requested the registry, so the answer to this sync arrives after
    // the initial globals.
    if (!connection->blockingRoundTrip(limit))
        return nullptr;
    return connection;
}

WaylandConnection::WaylandConnection(wl_display *display)
    : display_(display)
    , registry_(wl_display_get_registry(display))
    , notifier_(std::make_unique<QSocketNotifier>(wl_display_get_fd(display), QSocketNotifier::Read))
{
    static const wl_registry_listener listener{.global = &WaylandConnection::onGlobal,
                                               .global_remove = &WaylandConnection::onGlobalRemoved};
    wl_registry_add_listener(registry_, &listener, this);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &WaylandConnection::readAndDispatch);
}

WaylandConnection::~WaylandConnection()
{
    // The notifier goes first, because wl_display_disconnect() closes the descriptor it watches;
    // the proxies must also be gone before the display is.
    notifier_.reset();
    for (auto it = pendingSyncs_.cbegin(); it != pendingSyncs_.cend(); ++it)
        wl_callback_destroy(it.key());
    wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
}

std::optional<WaylandConnection::Global> WaylandConnection::global(const char *interface) const
{
    const auto it = globals_.constFind(QByteArray(interface));
    if (it == globals_.cend())
        return std::nullopt;
    return *it;
}

void *WaylandConnection::bind(const wl_interface &interface, quint32 maxVersion)
{
    const auto advertised = global(interface.name);
    if (!advertised || !alive_)
        return nullptr;
    // The lowest of three limits: with 7 advertised, a `maxVersion` of 5 and 9 known to the
    // interface description, version 5 is bound.
    const quint32 version
        = std::min({advertised->version, maxVersion, static_cast<quint32>(interface.version)});
    return wl_registry_bind(registry_, advertised->name, &interface, version);
}

quint32 WaylandConnection::versionOf(const void *proxy)
{
    return wl_proxy_get_version(static_cast<wl_proxy *>(const_cast<void *>(proxy)));
}

std::pair<wl_callback *, std::shared_ptr<bool>> WaylandConnection::startSync()
{
    static const wl_callback_listener listener{.done = &WaylandConnection::onSyncDone};
    wl_callback *callback = wl_display_sync(display_);
    // Shared with the waiter, which can still read the flag after the callback or this connection
    // is destroyed.
    auto done = std::make_shared<bool>(false);
    pendingSyncs_.insert(callback, done);
    wl_callback_add_listener(callback, &listener, this);
    flush();
    return {callback, done};
}

void WaylandConnection::cancelSync(wl_callback *callback)
{
    // Only a round trip still under way is cancelled: a finished one was destroyed on its answer.
    if (pendingSyncs_.remove(callback) > 0)
        wl_callback_destroy(callback);
}

bool WaylandConnection::blockingRoundTrip(std::chrono::milliseconds limit)
{
    if (!alive_)
        return false;
    const auto [callback, done] = startSync();
    const QDeadlineTimer deadline(limit);
    while (alive_ && !*done) {
        // The answer may already be queued, in which case polling the socket would wait for data
        // that never comes.
        if (wl_display_dispatch_pending(display_) < 0) {
            markLost();
            break;
        }
        if (*done)
            break;
        // Another reader queued events meanwhile: dispatch them before reading more.
        if (wl_display_prepare_read(display_) != 0)
            continue;
        // Listeners may have made requests during the dispatch; they must leave before the wait,
        // or their answers could not arrive.
        wl_display_flush(display_);
        pollfd socket{.fd = wl_display_get_fd(display_), .events = POLLIN, .revents = 0};
        const auto left = static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0));
        const int ready = left > 0 ? ::poll(&socket, 1, left) : 0;
        if (ready <= 0) {
            // A successful prepare_read must be paired with a read or a cancel, or other readers
            // of the display would block.
            wl_display_cancel_read(display_);
            if (ready < 0 && errno == EINTR)
                continue;
            break;
        }
        if (wl_display_read_events(display_) < 0)
            markLost();
    }
    // Drops the pending entry, so a late answer finds no listener to run.
    if (!*done)
        cancelSync(callback);
    return *done;
}

QCoro::Task<bool> WaylandConnection::roundTrip(std::chrono::milliseconds limit)
{
    if (!alive_)
        co_return false;
    const auto [callback, done] = startSync();
    const QPointer<WaylandConnection> self(this);
    const QDeadlineTimer deadline(limit);
    while (!*done) {
        const auto left = std::chrono::milliseconds(deadline.remainingTime());
        if (left.count() <= 0 || !alive_) {
            cancelSync(callback);
            co_return false;
        }
        // dispatched() follows any batch of events, not just our answer, so the flag is checked
        // again with the time that is left.
        co_await qCoro(this, &WaylandConnection::dispatched, left);
        if (!self)
            co_return false;
    }
    co_return true;
}

void WaylandConnection::flush()
{
    if (alive_ && wl_display_flush(display_) < 0 && errno != EAGAIN)
        markLost();
}

void WaylandConnection::readAndDispatch()
{
    if (!alive_)
        return;
    bool ok = true;
    // prepare_read refuses while events are queued, so they are dispatched until the queue is
    // empty. If that fails, no read was prepared and none needs cancelling.
    while (ok && wl_display_prepare_read(display_) != 0)
        ok = wl_display_dispatch_pending(display_) >= 0;
    // The socket has data, so reading does not block; a read that finds none is not an error.
    ok = ok && wl_display_read_events(display_) >= 0 && wl_display_dispatch_pending(display_) >= 0;
    if (ok)
        flush();
    else
        markLost();
    // Emitted after a failure too, so a waiting roundTrip() wakes and sees that the connection is
    // dead.
    emit dispatched();
}

void WaylandConnection::markLost()
{
    if (!alive_)
        return;
    alive_ = false;
    // A closed socket stays readable, so an enabled notifier would fire without end.
    notifier_->setEnabled(false);
    emit lost();
}

void WaylandConnection::onGlobal(void *data, wl_registry *, uint32_t name, const char *interface,
                                 uint32_t version)
{
    // Keyed by interface name: of two wl_output globals, the one announced last stays.
    static_cast<WaylandConnection *>(data)->globals_.insert(QByteArray(interface), {name, version});
}

void WaylandConnection::onGlobalRemoved(void *data, wl_registry *, uint32_t name)
{
    auto &globals = static_cast<WaylandConnection *>(data)->globals_;
    // The event carries only the number, not the interface, hence the search. Erasing invalidates
    // the iterator, so the loop ends there.
    for (auto it = globals.begin(); it != globals.end(); ++it) {
        if (it->name == name) {
            globals.erase(it);
            return;
        }
    }
}

void WaylandConnection::onSyncDone(void *data, wl_callback *callback, uint32_t)
{
    auto *self = static_cast<WaylandConnection *>(data);
    // Taking the entry out first keeps cancelSync() and the destructor from destroying this
    // callback again.
    if (const auto done = self->pendingSyncs_.take(callback))
        *done = true;
    wl_callback_destroy(callback);
}

} // namespace orvane
