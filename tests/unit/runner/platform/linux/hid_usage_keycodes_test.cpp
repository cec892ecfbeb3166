#include "platform/linux/evdev_physical_key_map.h"
#include "platform/linux/hid_usage_keycodes.h"

#include <linux/input-event-codes.h>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(HidUsageKeycodesTest, MapsKeyboardUsagesToTheirPhysicalKeys)
{
    const std::pair<quint32, std::optional<quint16>> cases[] = {
        {0x70004, KEY_A},
        {0x70019, KEY_V},
        {0x7001D, KEY_Z},
        {0x7001E, KEY_1},
        {0x70027, KEY_0},
        {0x70028, KEY_ENTER},
        {0x7002C, KEY_SPACE},
        {0x70032, KEY_BACKSLASH},
        {0x70039, KEY_CAPSLOCK},
        {0x7003A, KEY_F1},
        {0x7003E, KEY_F5},
        {0x70045, KEY_F12},
        {0x7004C, KEY_DELETE},
        {0x7004F, KEY_RIGHT},
        {0x70052, KEY_UP},
        {0x70063, KEY_KPDOT},
        {0x70064, KEY_102ND},
        {0x70068, KEY_F13},
        {0x70073, KEY_F24},
        // No key: error codes, usages past the table, the Fn key's own code, other usage pages.
        {0x70000, std::nullopt},
        {0x70003, std::nullopt},
        {0x70074, std::nullopt},
        {0x12, std::nullopt},
        {0x80004, std::nullopt},
    };
    for (const auto &[usage, code] : cases)
        EXPECT_EQ(evdevCodeForHidUsage(usage), code) << std::hex << usage;
}

// What the hotkey recorder reads from a key event: the X keycode of a physical key names its usage, and
// every usage the table knows comes back from its own key.
TEST(HidUsageKeycodesTest, NamesTheUsageOfAnXKeycode)
{
    const EvdevPhysicalKeyMap keys;
    const std::pair<quint32, std::optional<quint32>> cases[] = {
        {KEY_V + 8, 0x70019},
        {KEY_A + 8, 0x70004},
        {KEY_F2 + 8, 0x7003B},
        {KEY_BACKSLASH + 8, 0x70031},
        {KEY_LEFTCTRL + 8, 0x700E0},
        {KEY_LEFTSHIFT + 8, 0x700E1},
        {KEY_LEFTALT + 8, 0x700E2},
        {KEY_LEFTMETA + 8, 0x700E3},
        {KEY_RIGHTCTRL + 8, 0x700E4},
        {KEY_RIGHTSHIFT + 8, 0x700E5},
        {KEY_RIGHTALT + 8, 0x700E6},
        {KEY_RIGHTMETA + 8, 0x700E7},
        // No scan code (an event Qt made), codes below the keys, a key with no keyboard usage.
        {0, std::nullopt},
        {8, std::nullopt},
        {KEY_MUTE + 8, std::nullopt},
        {0x10000 + 8, std::nullopt},
    };
    for (const auto &[scanCode, usage] : cases)
        EXPECT_EQ(keys.usbHidUsage(scanCode), usage) << scanCode;

    for (quint32 usage = 0x70004; usage <= 0x70073; ++usage) {
        const auto code = evdevCodeForHidUsage(usage);
        if (code && usage != 0x70032) {
            EXPECT_EQ(hidUsageForEvdevCode(*code), usage) << std::hex << usage;
        }
    }
}

} // namespace
} // namespace orvane
