#pragma once

#include <QString>
#include <QStringList>

namespace orvane::test {

// Points this process at the headless sway of scripts/with-test-env, before the Qt application exists:
// its Wayland socket and IPC, and its Xwayland display for the app's own windows, or, when `native`, no
// X display at all (the app's windows on Wayland). False when the environment has no sway.
bool enterSwaySession(bool native);

// swaymsg's answer to `arguments` from the sway of this process's session.
QString swaymsg(const QStringList &arguments);

// Binds the chord `swayChord` (in sway's names: "Mod4+Shift+v") as a sway user does from Settings:
// `program start MODE` on its press, `program stop` on its release. A binding runs as the compositor's
// user, without the tests' sanitizer settings; LeakSanitizer is off for it.
void bindDictationKey(const QString &swayChord, const QString &program, const QString &mode);

} // namespace orvane::test
