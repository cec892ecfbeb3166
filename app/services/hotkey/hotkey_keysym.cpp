#include "services/hotkey/hotkey_keysym.h"

#include <array>

namespace orvane {

namespace {

constexpr quint32 kKeyboardPage = 0x70000;
constexpr quint32 kFirstModifierUsage = 0x700E0;

// Indexed by the usage id within the keyboard page, from 0x00 to 0x73 (F24). The names are those of the
// US map ("evdev" rules, "pc105" model) for the key the kernel gives each usage, at the first level:
// the keypad's digits are named by what they do without Num Lock, and F13 to F24 carry the symbols
// xkeyboard-config gives those keys (F19 and F24 none).
// clang-format off
constexpr std::array<const char *, 0x74> kKeyboardKeysyms{
    nullptr, nullptr, nullptr, nullptr,
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t",
    "u", "v", "w", "x", "y", "z",
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "0",
    "Return", "Escape", "BackSpace", "Tab", "space", "minus", "equal", "bracketleft", "bracketright",
    "backslash",
    "backslash", // 0x32, the non-US # key, sits where the backslash is
    "semicolon", "apostrophe", "grave", "comma", "period", "slash", "Caps_Lock",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Print", "Scroll_Lock", "Pause", "Insert", "Home", "Prior", "Delete", "End", "Next",
    "Right", "Left", "Down", "Up",
    "Num_Lock", "KP_Divide", "KP_Multiply", "KP_Subtract", "KP_Add", "KP_Enter",
    "KP_End", "KP_Down", "KP_Next", "KP_Left", "KP_Begin", "KP_Right", "KP_Home", "KP_Up", "KP_Prior",
    "KP_Insert", "KP_Delete",
    "less", "Menu", "XF86PowerOff", "KP_Equal",
    "XF86Tools", "XF86Launch5", "XF86Launch6", "XF86Launch7", "XF86Launch8", "XF86Launch9", nullptr,
    "XF86AudioMicMute", "XF86TouchpadToggle", "XF86TouchpadOn", "XF86TouchpadOff", nullptr,
};
// clang-format on

// The modifier keys, usages 0x700E0 to 0x700E7 in this order.
constexpr std::array<const char *, 8> kModifierKeysyms{"Control_L", "Shift_L", "Alt_L", "Super_L",
                                                       "Control_R", "Shift_R", "Alt_R", "Super_R"};

} // namespace

std::optional<QString> hotkeyKeysymName(const HotkeyCombo &combo)
{
    if (combo.isFnKey)
        return QStringLiteral("XF86Fn");
    const quint32 usage = combo.usbHidUsage;
    const char *name = nullptr;
    if (usage >= kKeyboardPage && usage - kKeyboardPage < kKeyboardKeysyms.size())
        name = kKeyboardKeysyms[usage - kKeyboardPage];
    else if (usage >= kFirstModifierUsage && usage - kFirstModifierUsage < kModifierKeysyms.size())
        name = kModifierKeysyms[usage - kFirstModifierUsage];
    return name ? std::optional(QString::fromLatin1(name)) : std::nullopt;
}

} // namespace orvane
