#pragma once

#include <QWidget>

namespace orvane {

// Tells a user on a Wayland session, once, what works there. Where the runner pastes into Wayland
// windows: dictation reaches any window and the hotkeys are bound in the compositor, with a button to
// the settings that show the lines. Otherwise: the hotkeys and paste reach only X11 windows, and
// `orvane toggle` bound to a desktop shortcut dictates anywhere. Closed by the user, it stays closed for
// the rest of the run.
class WaylandNotice final : public QWidget
{
    Q_OBJECT

public:
    explicit WaylandNotice(bool pastesIntoWaylandWindows, QWidget *parent = nullptr);

signals:
    // "Show key bindings" was pressed.
    void keyBindingsRequested();
};

} // namespace orvane
