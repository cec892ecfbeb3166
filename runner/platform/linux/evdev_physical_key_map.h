#pragma once

#include "core/platform/physical_key_map.h"

namespace orvane {

// Reads a key event's scan code as an X keycode (an evdev code plus 8, under X11 and XWayland alike)
// and names its USB HID usage through the kernel's table.
class EvdevPhysicalKeyMap final : public PhysicalKeyMap
{
public:
    std::optional<quint32> usbHidUsage(quint32 nativeScanCode) const override;
};

} // namespace orvane
