#pragma once

#include <QtGlobal>

#include <optional>

namespace orvane {

// X keycodes are evdev codes moved up by 8 (the evdev keycode set every current X server uses, and
// XWayland and Wayland compositors too).
inline constexpr int kEvdevToXKeycode = 8;

// The Linux input (evdev) code of the physical key with this USB HID usage (page 7, the keyboard:
// 0x70004 is A), or nothing for a usage without a key. The same physical key has the same code whatever
// the layout; only what it types differs.
std::optional<quint16> evdevCodeForHidUsage(quint32 usage);
// The other way round, modifiers included (KEY_LEFTSHIFT is 0x700E1); nothing for a code without a usage.
// Where two usages share one key (the non-US # sits on the backslash) the first is given.
std::optional<quint32> hidUsageForEvdevCode(quint16 code);

} // namespace orvane
