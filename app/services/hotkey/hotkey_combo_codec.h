#pragma once

#include "services/hotkey/hotkey_combo.h"

#include <QString>

#include <optional>

namespace orvane {

// The stored JSON text of a combination: "usbHidUsage", "alt", "shift", "control", "meta" in this
// order, plus "isFnKey": true for the Fn key only.
class HotkeyComboCodec
{
public:
    static QString encode(const HotkeyCombo &combo);
    // The combination, or nothing when the object names no key at all. Text that is not a JSON object,
    // or a member of the wrong type, throws UndecodableDataError.
    static std::optional<HotkeyCombo> decode(const QString &text);
};

} // namespace orvane
