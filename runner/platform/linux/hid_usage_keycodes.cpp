#include "hid_usage_keycodes.h"

#include <linux/input-event-codes.h>

#include <array>

namespace orvane {

namespace {

constexpr quint32 kKeyboardPage = 0x70000;

// Indexed by the usage id within the keyboard page, from 0x00 to 0x73 (F24), as the kernel's HID
// driver maps them. Ids 0x00 to 0x03 are error codes, not keys.
// One row per run of related keys: easier to check against the usage tables than one key a line.
// clang-format off
constexpr std::array<quint16, 0x74> kKeyboardUsages{
    0, 0, 0, 0,
    KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M, KEY_N, KEY_O,
    KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z,
    KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9, KEY_0,
    KEY_ENTER, KEY_ESC, KEY_BACKSPACE, KEY_TAB, KEY_SPACE, KEY_MINUS, KEY_EQUAL, KEY_LEFTBRACE,
    KEY_RIGHTBRACE, KEY_BACKSLASH,
    KEY_BACKSLASH, // 0x32, the non-US # key, sits where the backslash is
    KEY_SEMICOLON, KEY_APOSTROPHE, KEY_GRAVE, KEY_COMMA, KEY_DOT, KEY_SLASH, KEY_CAPSLOCK,
    KEY_F1, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10, KEY_F11, KEY_F12,
    KEY_SYSRQ, KEY_SCROLLLOCK, KEY_PAUSE, KEY_INSERT, KEY_HOME, KEY_PAGEUP, KEY_DELETE, KEY_END,
    KEY_PAGEDOWN, KEY_RIGHT, KEY_LEFT, KEY_DOWN, KEY_UP,
    KEY_NUMLOCK, KEY_KPSLASH, KEY_KPASTERISK, KEY_KPMINUS, KEY_KPPLUS, KEY_KPENTER, KEY_KP1, KEY_KP2,
    KEY_KP3, KEY_KP4, KEY_KP5, KEY_KP6, KEY_KP7, KEY_KP8, KEY_KP9, KEY_KP0, KEY_KPDOT,
    KEY_102ND, KEY_COMPOSE, KEY_POWER, KEY_KPEQUAL,
    KEY_F13, KEY_F14, KEY_F15, KEY_F16, KEY_F17, KEY_F18, KEY_F19, KEY_F20, KEY_F21, KEY_F22, KEY_F23,
    KEY_F24,
};
// clang-format on

// The modifier keys, usages 0x700E0 to 0x700E7 in this order.
constexpr std::array<quint16, 8> kModifierKeys{KEY_LEFTCTRL,  KEY_LEFTSHIFT,  KEY_LEFTALT,  KEY_LEFTMETA,
                                               KEY_RIGHTCTRL, KEY_RIGHTSHIFT, KEY_RIGHTALT, KEY_RIGHTMETA};
constexpr quint32 kFirstModifierUsage = 0x700E0;

} // namespace

std::optional<quint16> evdevCodeForHidUsage(quint32 usage)
{
    if (usage < kKeyboardPage || usage - kKeyboardPage >= kKeyboardUsages.size())
        return std::nullopt;
    const quint16 code = kKeyboardUsages[usage - kKeyboardPage];
    return code == 0 ? std::nullopt : std::optional(code);
}

std::optional<quint32> hidUsageForEvdevCode(quint16 code)
{
    if (code == 0)
        return std::nullopt;
    for (quint32 id = 0; id < kKeyboardUsages.size(); ++id) {
        if (kKeyboardUsages[id] == code)
            return kKeyboardPage + id;
    }
    for (quint32 index = 0; index < kModifierKeys.size(); ++index) {
        if (kModifierKeys[index] == code)
            return kFirstModifierUsage + index;
    }
    return std::nullopt;
}

} // namespace orvane
