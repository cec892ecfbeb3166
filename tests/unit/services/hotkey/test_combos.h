#pragma once

#include "services/hotkey/hotkey_combo.h"

namespace orvane::test {

// The raw-mode combination most hotkey tests register: Super+Shift+V.
inline const HotkeyCombo kSuperShiftV{.usbHidUsage = 0x70019, .shift = true, .meta = true};

} // namespace orvane::test
