/*
 * Turns a hotkey into readable text: the modifiers in a fixed order, then a label computed from
 * the key's USB HID usage. The modifier spelling comes from the caller, so the same order serves
 * the screen and other notations.
 */
#include "services/hotkey/hotkey_combo.h"

#include <QStringList>

#include <array>
#include <utility>

namespace orvane {

namespace {

// The upper 16 bits are the HID keyboard page (0x07) and the lower 16 the key's id on it. Letters,
// the digits 1 to 9 and F1 to F12 are each contiguous, which the range arithmetic below relies on.
constexpr quint32 kLetterA = 0x70004;
constexpr quint32 kLetterZ = 0x7001D;
constexpr quint32 kDigit1 = 0x7001E;
constexpr quint32 kDigit9 = 0x70026;
// HID places 0 after 9, so it cannot share the formula for 1 to 9.
constexpr quint32 kDigit0 = 0x70027;
constexpr quint32 kF1 = 0x7003A;
constexpr quint32 kF12 = 0x70045;

constexpr std::array<std::pair<quint32, const char *>, 11> kNamedKeys{{
    {HotkeyCombo::kFnKeyUsage, "Fn"},
    {0x70028, "Enter"},
    {0x70029, "Esc"},
    {0x7002A, "Backspace"},
    {0x7002B, "Tab"},
    {0x7002C, "Space"},
    {0x7004C, "Delete"},
    {0x70052, "Up"},
    {0x70051, "Down"},
    {0x70050, "Left"},
    {0x7004F, "Right"},
}};

} // namespace

QString hotkeyKeyLabel(quint32 usage)
{
    for (const auto &[namedUsage, label] : kNamedKeys) {
        if (namedUsage == usage)
            return QString::fromLatin1(label);
    }
    // 0x7003E - 0x7003A + 1 = 5 gives "F5".
    if (usage >= kF1 && usage <= kF12)
        return QStringLiteral("F%1").arg(usage - kF1 + 1);
    // 0x70019 is 21 past the usage of A, which gives "V".
    if (usage >= kLetterA && usage <= kLetterZ)
        return QChar(static_cast<char16_t>(usage - kLetterA + 'A'));
    if (usage >= kDigit1 && usage <= kDigit9)
        return QString::number(usage - kDigit1 + 1);
    if (usage == kDigit0)
        return QStringLiteral("0");
    return QStringLiteral("?");
}

QStringList hotkeyModifierNames(const HotkeyCombo &combo, const ModifierNames &names)
{
    QStringList held;
    if (combo.isFnKey)
        return held;
    // The order of this list is the order of the result, whatever order the user pressed the keys
    // in.
    for (const auto &[down, name] :
         {std::pair{combo.meta, names.super}, std::pair{combo.control, names.control},
          std::pair{combo.alt, names.alt}, std::pair{combo.shift, names.shift}}) {
        if (down)
            held << QLatin1String(name);
    }
    return held;
}

QString HotkeyCombo::displayName() const
{
    if (isFnKey)
        return QStringLiteral("Fn (Globe)");
    // Linux desktops call the Command key's counterpart Super.
    QStringList parts = hotkeyModifierNames(*this, {"Super", "Ctrl", "Alt", "Shift"});
    // Added last, so a combination without modifiers is just the key's label, with no "+".
    parts << hotkeyKeyLabel(usbHidUsage);
    return parts.join(QLatin1Char('+'));
}

} // namespace orvane
