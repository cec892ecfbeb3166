#pragma once

#include "core/platform/wayland_session.h"

#include <QProcessEnvironment>
#include <QString>

namespace orvane {

// The kind of desktop session the program was started in, from its environment.
class GraphicalSession
{
public:
    enum class Kind {
        // Neither an X server nor a Wayland compositor to talk to.
        none,
        x11,
        // A Wayland compositor; X11 windows, if any, through XWayland.
        wayland,
    };

    static Kind detect(const QProcessEnvironment &environment);
    // Which compositor runs a Wayland session, from the variables compositors set for their clients;
    // none when the session is not a Wayland one.
    static WaylandSession::Desktop waylandDesktop(const QProcessEnvironment &environment);

    // The sentence a start without a display ends with.
    static QString missingSessionMessage();
    // What a Wayland session means for the hotkeys and paste, said once at start.
    static QString waylandNotice();

    // In a Wayland session that also offers XWayland, has Qt use it (unless the user chose a platform),
    // so that the hotkeys and paste reach at least the X11 windows.
    static void preferXWayland(const QProcessEnvironment &environment);
};

} // namespace orvane
