#pragma once

#include "core/platform/wayland_session.h"

#include <memory>

namespace orvane {

class BinaryMessenger;
class GlobalHotkeyComponent;
class TextClipboard;

// Everything native the runner offers the app over the channels, built once at start on the runner's
// end of the messenger and kept until the process ends: the paste simulator and the overlay on the
// paste channel, the Fn key monitor on the Fn-key channel. The paste works over this session's X
// connection, or, on Wayland, over the compositor's protocols wherever it offers them.
class DesktopIntegration
{
public:
    explicit DesktopIntegration(std::shared_ptr<BinaryMessenger> runnerMessenger);
    ~DesktopIntegration();

    DesktopIntegration(const DesktopIntegration &) = delete;
    DesktopIntegration &operator=(const DesktopIntegration &) = delete;

    // The system-wide hotkeys over the same X connection; null when the session is not an X11 one.
    GlobalHotkeyComponent *globalHotkeys() const;
    // The clipboard that reaches every application, where the toolkit's does not (null: the toolkit's).
    TextClipboard *clipboard() const;
    // What this session's compositor offers, when it is a Wayland one.
    WaylandSession waylandSession() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace orvane
