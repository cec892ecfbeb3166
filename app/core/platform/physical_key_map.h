#pragma once

#include <QtGlobal>

#include <optional>

namespace orvane {

// Names the physical key of a key event the way hotkeys are stored: by its USB HID usage (0x70019 is
// V, 0x700E1 left Shift). Only the desktop knows what its native key codes mean, so the runner answers.
class PhysicalKeyMap
{
public:
    virtual ~PhysicalKeyMap() = default;

    // The usage of the key with this native scan code (`QKeyEvent::nativeScanCode()`), or nothing for a
    // key that has none (or an event that carries no scan code).
    virtual std::optional<quint32> usbHidUsage(quint32 nativeScanCode) const = 0;
};

} // namespace orvane
