#pragma once

#include "services/hotkey/hotkey_combo.h"

#include <QString>

#include <optional>

namespace orvane {

// The xkb keysym name of a combination's key, the way compositor key bindings spell it ("a", "F5",
// "Prior", "XF86Fn"): the symbol a US keyboard map gives the physical key without modifiers. Nothing for
// a key that map leaves without a symbol (F19 and F24 among them) or a usage that is no key.
std::optional<QString> hotkeyKeysymName(const HotkeyCombo &combo);

} // namespace orvane
