#pragma once

#include <QProcess>
#include <QString>

#include <memory>

namespace orvane::bench {

// A user's hands and eyes on the desktop the bench runs on: holding a hotkey down, letting it go, and
// the window they dictate into. Hotkeys are named as xdotool names them ("super+shift+v"). On X11
// xdotool presses the app's own hotkeys; on sway a virtual keyboard of another client presses the chords
// of sway bindings that run `orvane start raw` (Super+Shift+V) or `orvane start ai` (Super+Shift+A), and
// `orvane stop`.
class DesktopHands
{
public:
    virtual ~DesktopHands() = default;

    // The hands for this process's session: sway's where WAYLAND_DISPLAY names one, else X11's.
    static std::unique_ptr<DesktopHands> forSession();

    // Holds `hotkey` down; false when the keys could not be sent.
    virtual bool press(const QString &hotkey) = 0;
    // Starts letting `hotkey` go and returns at once, so the app's event loop keeps turning.
    virtual void release(const QString &hotkey) = 0;
    // Starts a text window of another program writing what it gets to `file` in `process`, and waits
    // until it has the focus; false when it never had.
    virtual bool launchTarget(QProcess &process, const QString &file) = 0;
};

} // namespace orvane::bench
