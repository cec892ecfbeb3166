#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QSocketNotifier>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

struct wl_callback;
struct wl_display;
struct wl_interface;
struct wl_registry;

namespace orvane {

// The runner's own client connection to the Wayland compositor, apart from the one Qt may hold for its
// windows: the keys, the clipboard and the window list are spoken over it. Events are read and
// dispatched from the main event loop whenever the socket has data, so nothing here polls; requests are
// flushed as they are made.
class WaylandConnection final : public QObject
{
    Q_OBJECT

public:
    // A global the compositor advertises: its registry name and the highest version it speaks.
    struct Global
    {
        quint32 name = 0;
        quint32 version = 0;
    };

    // Connects to the compositor named by WAYLAND_DISPLAY and reads the globals it advertises, waiting
    // at most `limit`; null when there is no compositor or it does not answer in time. Start-up only:
    // it blocks the calling thread for that bounded time.
    static std::unique_ptr<WaylandConnection> open(std::chrono::milliseconds limit);

    ~WaylandConnection() override;

    WaylandConnection(const WaylandConnection &) = delete;
    WaylandConnection &operator=(const WaylandConnection &) = delete;

    wl_display *display() const { return display_; }
    bool isAlive() const { return alive_; }

    std::optional<Global> global(const char *interface) const;
    // Binds the global named `interface.name` at the highest version both sides speak, at most
    // `maxVersion`; null when the compositor does not advertise it.
    void *bind(const wl_interface &interface, quint32 maxVersion);
    // The version a bound object speaks.
    static quint32 versionOf(const void *proxy);

    // Waits, blocking, until the compositor has answered every request sent so far, at most until
    // `limit` passes. Start-up only, before the event loop runs.
    bool blockingRoundTrip(std::chrono::milliseconds limit);
    // The same without blocking: true once the compositor has handled every request sent before, false
    // when `limit` passes first or the connection is lost.
    QCoro::Task<bool> roundTrip(std::chrono::milliseconds limit);

    // Sends the requests made so far; the socket's buffer takes what it can and the rest follows with
    // the next flush.
    void flush();

signals:
    // The events that arrived were dispatched to their listeners.
    void dispatched();
    // The compositor went away or broke the connection; every object of it is dead.
    void lost();

private:
    explicit WaylandConnection(wl_display *display);

    // Asks the compositor for an answer after everything sent so far; the flag turns true on it.
    std::pair<wl_callback *, std::shared_ptr<bool>> startSync();
    void cancelSync(wl_callback *callback);
    void readAndDispatch();
    void markLost();
    static void onGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface,
                         uint32_t version);
    static void onGlobalRemoved(void *data, wl_registry *registry, uint32_t name);
    static void onSyncDone(void *data, wl_callback *callback, uint32_t serial);

    wl_display *display_ = nullptr;
    wl_registry *registry_ = nullptr;
    bool alive_ = true;
    QHash<QByteArray, Global> globals_;
    // The round trips under way, each until the compositor's answer marks it done.
    QHash<wl_callback *, std::shared_ptr<bool>> pendingSyncs_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace orvane
