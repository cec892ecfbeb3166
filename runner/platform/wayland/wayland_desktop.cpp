/*
 * Opens the session's Wayland connection and builds on it the parts a paste can use, each only
 * when the compositor offers its protocol. connect() makes a first attempt through setUp() and, if
 * asking for a virtual keyboard cost the whole connection, a second one without it. Within setUp()
 * the seat comes first, because the clipboard and the keyboard are made for it, and the window
 * list comes before the keyboard, which activates windows through it. The finished object owns the
 * connection and everything on it, and the accessors hand out plain pointers that are null for a
 * missing part.
 */
#include "wayland_desktop.h"

#include "wayland_clipboard.h"
#include "wayland_connection.h"
#include "wayland_seat.h"
#include "wayland_toplevels.h"
#include "wayland_virtual_keyboard.h"

#include "core/logging/app_logger.h"

#include <QObject>

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-data-control-unstable-v1-client-protocol.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <wayland-client.h>

namespace orvane {

namespace {

// The newest versions whose requests and events are all handled here.
constexpr quint32 kDataControlVersion = 2;
// The window list's listener has a handler for each event up to this version, `parent` included.
// libwayland aborts the program on an event whose handler is null, so raising the number means
// adding handlers first.
constexpr quint32 kForeignToplevelVersion = 3;
constexpr quint32 kVirtualKeyboardVersion = 1;

} // namespace

std::unique_ptr<WaylandDesktop> WaylandDesktop::connect(std::shared_ptr<AppLogger> log,
                                                        QSet<QString> ownAppIds, qint64 ownPid)
{
    // Unset and empty count the same: there is no Wayland session to reach, so this returns
    // without a warning.
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return nullptr;
    // `log` and `ownAppIds` are passed on but not given up, since a second attempt may need them.
    auto desktop = setUp(log, ownAppIds, ownPid, true);
    if (desktop && !desktop->keyboard_ && !desktop->connection_->isAlive()) {
        // A compositor that advertises the virtual keyboard and then refuses it ends the whole
        // connection with a protocol error; the other parts still work on a fresh one.
        log->warning(QStringLiteral("[Orvane] The compositor refused Orvane a virtual keyboard; connecting "
                                    "again without one"));
        desktop = setUp(log, ownAppIds, ownPid, false);
    }
    if (!desktop)
        log->warning(QStringLiteral("[Orvane] The Wayland compositor did not answer within %1 ms; only X11 "
                                    "(Xwayland) windows can be pasted into")
                         .arg(kSetUpLimit.count()));
    return desktop;
}

std::unique_ptr<WaylandDesktop> WaylandDesktop::setUp(std::shared_ptr<AppLogger> log,
                                                      const QSet<QString> &ownAppIds, qint64 ownPid,
                                                      bool withKeyboard)
{
    // The limit holds for each exchange, not for the whole set-up: after this, setUp() and the
    // keyboard's create() make up to four round trips of at most 1000 ms each.
    auto connection = WaylandConnection::open(kSetUpLimit);
    if (!connection)
        return nullptr;
    // `log` is moved from here, so the code below uses `desktop->log_`.
    std::unique_ptr<WaylandDesktop> desktop(new WaylandDesktop(std::move(connection), std::move(log)));
    WaylandConnection &wayland = *desktop->connection_;
    desktop->seat_ = WaylandSeat::bind(wayland);
    // Keys and the clipboard belong to a seat: without one nothing here can be offered.
    if (!desktop->seat_)
        return desktop;
    // The seat's capabilities, then the keymap of its keyboard when it has one.
    if (!wayland.blockingRoundTrip(kSetUpLimit) || !wayland.blockingRoundTrip(kSetUpLimit))
        return nullptr;
    WaylandSeat &seat = *desktop->seat_;

    if (auto *manager = static_cast<zwlr_foreign_toplevel_manager_v1 *>(
            wayland.bind(zwlr_foreign_toplevel_manager_v1_interface, kForeignToplevelVersion)))
        desktop->toplevels_ = std::make_unique<WaylandToplevels>(wayland, manager, ownAppIds, ownPid);
    if (auto *manager = static_cast<zwlr_data_control_manager_v1 *>(
            wayland.bind(zwlr_data_control_manager_v1_interface, kDataControlVersion)))
        desktop->clipboard_ = std::make_unique<WaylandClipboard>(wayland, seat, manager, desktop->log_);
    if (withKeyboard) {
        desktop->keyboardManager_ = static_cast<zwp_virtual_keyboard_manager_v1 *>(
            wayland.bind(zwp_virtual_keyboard_manager_v1_interface, kVirtualKeyboardVersion));
        // create() may still return null with the manager bound. connect() then looks at whether
        // the connection survived to decide on a second attempt.
        if (desktop->keyboardManager_)
            desktop->keyboard_
                = WaylandVirtualKeyboard::create(wayland, seat, desktop->keyboardManager_,
                                                 desktop->toplevels_.get(), desktop->log_, kSetUpLimit);
    }
    // The windows and the current selection, which the compositor lists as soon as they are bound.
    if (wayland.isAlive())
        wayland.blockingRoundTrip(kSetUpLimit);
    // The lambda holds its own reference to the log and does not touch the desktop. With the
    // connection as context object, the handler goes when the connection does.
    QObject::connect(
        &wayland, &WaylandConnection::lost, &wayland, [log = desktop->log_, display = wayland.display()] {
            log->warning(
                QStringLiteral("[Orvane] The connection to the Wayland compositor was lost (error %1); "
                               "dictated text is kept as a note")
                    .arg(wl_display_get_error(display)));
        });
    return desktop;
}

WaylandDesktop::WaylandDesktop(std::unique_ptr<WaylandConnection> connection, std::shared_ptr<AppLogger> log)
    : connection_(std::move(connection))
    , log_(std::move(log))
{
}

WaylandDesktop::~WaylandDesktop()
{
    // Every object goes before the connection it lives on.
    keyboard_.reset();
    // This frees only the client's side and sends the compositor no request.
    if (keyboardManager_)
        wl_proxy_destroy(reinterpret_cast<wl_proxy *>(keyboardManager_));
    clipboard_.reset();
    toplevels_.reset();
    seat_.reset();
    // Destroy requests wait in the client's buffer until they are flushed.
    connection_->flush();
}

DesktopInput *WaylandDesktop::input() const
{
    return keyboard_.get();
}

WindowSystem *WaylandDesktop::windows() const
{
    return toplevels_.get();
}

WaylandClipboard *WaylandDesktop::clipboard() const
{
    return clipboard_.get();
}

QString WaylandDesktop::describe() const
{
    const auto part = [](bool offered, const char *protocol) {
        return offered ? QString::fromLatin1(protocol) : QStringLiteral("not offered");
    };
    // With only the clipboard offered this gives "keys: not offered; clipboard:
    // zwlr_data_control_v1; window in front: not offered".
    return QStringLiteral("keys: %1; clipboard: %2; window in front: %3")
        .arg(part(keyboard_ != nullptr, "zwp_virtual_keyboard_v1"),
             part(clipboard_ != nullptr, "zwlr_data_control_v1"),
             part(toplevels_ != nullptr, "zwlr_foreign_toplevel_v1"));
}

} // namespace orvane
