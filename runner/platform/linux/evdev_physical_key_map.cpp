#include "platform/linux/evdev_physical_key_map.h"

#include "platform/linux/hid_usage_keycodes.h"

#include <limits>

namespace orvane {

std::optional<quint32> EvdevPhysicalKeyMap::usbHidUsage(quint32 nativeScanCode) const
{
    // Events made by Qt itself (tests, input methods) carry 0; nothing below 8 is a key.
    if (nativeScanCode <= kEvdevToXKeycode
        || nativeScanCode - kEvdevToXKeycode > std::numeric_limits<quint16>::max())
        return std::nullopt;
    return hidUsageForEvdevCode(static_cast<quint16>(nativeScanCode - kEvdevToXKeycode));
}

} // namespace orvane
