#pragma once

#include "core/platform/physical_key_map.h"

namespace orvane::fakes {

// The runner's key naming for tests that make their own key events: a scan code is the key's USB HID
// usage itself (0x70019 is V), anything outside the keyboard page names no key.
class FakePhysicalKeyMap final : public PhysicalKeyMap
{
public:
    static constexpr quint32 kKeyboardPage = 0x70000;

    std::optional<quint32> usbHidUsage(quint32 nativeScanCode) const override
    {
        if ((nativeScanCode & 0xFFFF0000u) != kKeyboardPage)
            return std::nullopt;
        return nativeScanCode;
    }
};

} // namespace orvane::fakes
