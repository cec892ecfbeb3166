#pragma once

#include <QtGlobal>

#include <optional>

namespace orvane {

// The Linux input (evdev) code of the physical key with this USB HID usage (page 7, the keyboard:
// 0x70004 is A), or nothing for a usage without a key. The same physical key has the same code whatever
// the layout; only what it types differs.
std::optional<quint16> evdevCodeForHidUsage(quint32 usage);

} // namespace orvane
