#pragma once

#include "core/platform/wayland_session.h"

#include <memory>

namespace orvane {

class BinaryMessenger;
class GlobalHotkeyComponent;

// Everything native the runner offers the app over the channels, built once at start on the runner's
// end of the messenger and kept until the process ends: the paste simulator and the overlay on the
// paste channel, the Fn key monitor on the Fn-key channel, all over this session's X connection.
class DesktopIntegration
{
public:
    explicit DesktopIntegration(std::shared_ptr<BinaryMessenger> runnerMessenger);
    ~DesktopIntegration();

    DesktopIntegration(const DesktopIntegration &) = delete;
    DesktopIntegration &operator=(const DesktopIntegration &) = delete;

    // The system-wide hotkeys over the same X connection; null when the session is not an X11 one.
    GlobalHotkeyComponent *globalHotkeys() const;
    // What this session's compositor offers, when it is a Wayland one.
    WaylandSession waylandSession() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace orvane
