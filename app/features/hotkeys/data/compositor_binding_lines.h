#pragma once

#include "services/hotkey/hotkey_combo.h"

#include <QStringList>

#include <optional>

namespace orvane {

// The configuration lines that make a hotkey hold-to-talk in a compositor that binds keys to commands:
// the press runs `press` once (no key repeat), the release runs `release`. Keys are named by their xkb
// keysym; nothing when the key has none.

// sway 1.7 and later: `bindsym --no-repeat Mod4+Shift+a exec orvane start ai` and
// `bindsym --release Mod4+Shift+a exec orvane stop`. Super is spelled Mod4, the only name sway 1.7
// knows for it.
std::optional<QStringList> swayHoldToTalkLines(const HotkeyCombo &combo, const QString &press,
                                               const QString &release);

// Hyprland's configuration language: `bind = SUPER SHIFT, a, exec, orvane start ai` and
// `bindr = SUPER SHIFT, a, exec, orvane stop` (`bind` does not repeat; the `r` flag fires on release).
std::optional<QStringList> hyprlandHoldToTalkLines(const HotkeyCombo &combo, const QString &press,
                                                   const QString &release);

} // namespace orvane
