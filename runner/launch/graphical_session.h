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
    // What a Wayland session whose compositor offers the paste nothing means for the hotkeys and the
    // paste, said once at start; empty elsewhere.
    static QString waylandNotice(const WaylandSession &session);

    // The Qt platform plugins the window is to use, in QT_QPA_PLATFORM's form ("name[:arguments]", several
    // separated by ';' and tried in order).
    struct QtPlatform
    {
        QString plugins{};
        // QT_QPA_PLATFORM named them.
        bool chosenByUser = false;
    };

    // The user's QT_QPA_PLATFORM when set; otherwise xcb wherever an X server is reachable (in a Wayland
    // session that is XWayland, so that the hotkeys and paste reach at least the X11 windows), and Qt's
    // native wayland plugin in a Wayland session without one. For a session that is not `none`.
    static QtPlatform qtPlatform(const QProcessEnvironment &environment);
    // Has the application object, made after this, use `platform`.
    static void useQtPlatform(const QtPlatform &platform);
};

} // namespace orvane
