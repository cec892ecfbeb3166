#pragma once

namespace orvane {

class CompositorConfig;

// What a Wayland session offers Orvane, as the runner found it at start.
struct WaylandSession
{
    // The compositor, as far as it decides how the user binds keys to commands.
    enum class Desktop {
        // Not a Wayland session.
        none,
        sway,
        hyprland,
        // Another compositor built on wlroots (labwc, river, Wayfire...): the same protocols, its own
        // way of binding keys.
        otherWlroots,
        gnome,
        kde,
        other,
    };

    Desktop desktop = Desktop::none;
    // The runner pastes into Wayland windows too (a virtual keyboard and a clipboard it can set without
    // the focus); otherwise its paste reaches only X11 (XWayland) windows.
    bool pastesIntoWaylandWindows = false;
    // Null where the compositor's configuration cannot be read.
    CompositorConfig *config = nullptr;

    bool isWayland() const { return desktop != Desktop::none; }
};

} // namespace orvane
