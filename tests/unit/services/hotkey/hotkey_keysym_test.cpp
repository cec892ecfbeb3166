// The names compositor bindings give the hotkeys' keys, checked against the keyboard map itself: for
// every physical key the hotkeys can hold (the usage to evdev table the recorder and the X11 grabs use),
// the keysym xkbcommon's US map gives that key without modifiers.
#include "platform/linux/hid_usage_keycodes.h"
#include "services/hotkey/hotkey_keysym.h"

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace orvane {
namespace {

constexpr quint16 kLastEvdevCode = KEY_MAX;

struct KeymapDeleter
{
    void operator()(xkb_keymap *keymap) const { xkb_keymap_unref(keymap); }
    void operator()(xkb_context *context) const { xkb_context_unref(context); }
};

// The US map a compositor compiles when the user chose no other layout.
class UsKeymap
{
public:
    UsKeymap()
        : context_(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES))
    {
        const xkb_rule_names names{
            .rules = "evdev", .model = "pc105", .layout = "us", .variant = "", .options = ""};
        keymap_.reset(xkb_keymap_new_from_names(context_.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    }

    bool isLoaded() const { return keymap_ != nullptr; }

    // The first-level keysym of the key with this evdev code, by name; nothing when it has none.
    std::optional<QString> keysymName(quint16 evdevCode) const
    {
        const xkb_keysym_t *symbols = nullptr;
        const int count
            = xkb_keymap_key_get_syms_by_level(keymap_.get(), evdevCode + kEvdevToXKeycode, 0, 0, &symbols);
        if (count < 1)
            return std::nullopt;
        char name[64];
        xkb_keysym_get_name(symbols[0], name, sizeof name);
        return QString::fromLatin1(name);
    }

private:
    std::unique_ptr<xkb_context, KeymapDeleter> context_;
    std::unique_ptr<xkb_keymap, KeymapDeleter> keymap_;
};

// Every usage a hotkey can name with the evdev code of its key: the keyboard page's table and, the
// other way round, every code the recorder turns into a usage (the modifiers among them).
std::map<quint32, quint16> physicalKeys()
{
    std::map<quint32, quint16> keys;
    for (quint32 usage = 0x70000; usage <= 0x700FF; ++usage) {
        if (const auto code = evdevCodeForHidUsage(usage))
            keys[usage] = *code;
    }
    for (quint16 code = 1; code <= kLastEvdevCode; ++code) {
        if (const auto usage = hidUsageForEvdevCode(code))
            keys.emplace(*usage, code);
    }
    return keys;
}

TEST(HotkeyKeysymTest, NamesEveryPhysicalKeyAsTheUsKeyboardMapDoes)
{
    const UsKeymap keymap;
    ASSERT_TRUE(keymap.isLoaded()) << "the xkb data (xkb-data) is missing";
    const auto keys = physicalKeys();
    EXPECT_GT(keys.size(), 110u) << "letters, digits, punctuation, F1-F24, navigation, keypad, modifiers";
    for (const auto &[usage, code] : keys) {
        EXPECT_EQ(hotkeyKeysymName({.usbHidUsage = usage}), keymap.keysymName(code))
            << "usage 0x" << std::hex << usage << ", evdev code " << std::dec << code;
    }
    EXPECT_EQ(hotkeyKeysymName(HotkeyCombo::fnKey()), keymap.keysymName(KEY_FN));
}

// The names a user meets, and the usages that are no key.
TEST(HotkeyKeysymTest, NamesKeysTheWayBindingsSpellThem)
{
    const std::pair<HotkeyCombo, std::optional<QString>> cases[] = {
        {{.usbHidUsage = 0x70004, .shift = true, .meta = true}, "a"}, // modifiers are not part of the name
        {{.usbHidUsage = 0x70027}, "0"},
        {{.usbHidUsage = 0x7002C}, "space"},
        {{.usbHidUsage = 0x7003E}, "F5"},
        {{.usbHidUsage = 0x7004B}, "Prior"},
        {{.usbHidUsage = 0x70059}, "KP_End"},
        {{.usbHidUsage = 0x70068}, "XF86Tools"}, // F13: what the map gives that key
        {{.usbHidUsage = 0x7006E}, std::nullopt}, // F19: no symbol at all
        {{.usbHidUsage = 0x700E7}, "Super_R"},
        {HotkeyCombo::fnKey(), "XF86Fn"},
        {{.usbHidUsage = 0x70003}, std::nullopt},
        {{.usbHidUsage = 0x70074}, std::nullopt},
        {{.usbHidUsage = 0x80004}, std::nullopt},
    };
    for (const auto &[combo, name] : cases)
        EXPECT_EQ(hotkeyKeysymName(combo), name) << std::hex << combo.usbHidUsage;
}

} // namespace
} // namespace orvane
