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

} // namespace
} // namespace orvane
