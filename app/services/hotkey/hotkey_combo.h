#pragma once

#include "core/platform/global_hotkey_component.h"

#include <QString>
#include <QStringList>

namespace orvane {

// One mode's hotkey: a physical key (its USB HID usage code) with the modifiers that must be held, or
// the Fn key alone. Immutable value.
struct HotkeyCombo
{
    static constexpr quint32 kFnKeyUsage = 0x12;

    quint32 usbHidUsage = 0;
    bool alt = false;
    bool shift = false;
    bool control = false;
    bool meta = false;
    // The Fn key alone; the other fields are then ignored.
    bool isFnKey = false;

    // The Fn (Globe) key, watched by the runner instead of registered as a hotkey.
    static HotkeyCombo fnKey() { return {.usbHidUsage = kFnKeyUsage, .isFnKey = true}; }

    // What the global-hotkey component registers.
    HotkeyDefinition definition() const
    {
        return {.usbHidUsage = usbHidUsage, .alt = alt, .shift = shift, .control = control, .meta = meta};
    }

    // The text shown for the combination everywhere: "Fn (Globe)", or the held modifiers and the key
    // joined with "+" ("Super+Shift+V").
    QString displayName() const;

    friend bool operator==(const HotkeyCombo &, const HotkeyCombo &) = default;
};

// How one kind of text spells the four modifiers ("Super" on screen, "Mod4" in a sway binding).
struct ModifierNames
{
    const char *super;
    const char *control;
    const char *alt;
    const char *shift;
};

// The modifiers `combo` holds, spelled with `names`, in the order Super, Ctrl, Alt, Shift; none for the Fn
// key alone.
QStringList hotkeyModifierNames(const HotkeyCombo &combo, const ModifierNames &names);

// The label of a key by its usage code: named keys ("Space", "F5"), letters, digits, else "?".
QString hotkeyKeyLabel(quint32 usbHidUsage);

} // namespace orvane
