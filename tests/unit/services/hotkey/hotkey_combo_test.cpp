/*
 * Pins down how a hotkey combination is shown, stored and read back. Encoding is compared as exact
 * text, so field order and the rule for the Fn flag cannot drift unnoticed. Decoding has three
 * outcomes: a combination, nothing when no key is named, and an exception when the text has the
 * wrong shape.
 */
#include "core/storage/undecodable_data_error.h"
#include "services/hotkey/hotkey_combo_codec.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

struct DisplayCase
{
    HotkeyCombo combo;
    const char *shown;
};

TEST(HotkeyComboTest, DisplayNamesShowModifiersInOrderThenTheKey)
{
    // Modifiers appear in a fixed order whatever the key, digits run 1 to 9 and then 0 as usages
    // 0x7001E to 0x70027, and a usage without a known name shows a question mark.
    const DisplayCase cases[] = {
        {{.usbHidUsage = 0x70019, .shift = true, .meta = true}, "Super+Shift+V"},
        {{.usbHidUsage = 0x7003E, .alt = true, .shift = true, .control = true}, "Ctrl+Alt+Shift+F5"},
        {{.usbHidUsage = 0x7001A, .meta = true}, "Super+W"},
        {{.usbHidUsage = 0x7001E, .control = true}, "Ctrl+1"},
        {{.usbHidUsage = 0x70026}, "9"},
        {{.usbHidUsage = 0x70027}, "0"},
        {{.usbHidUsage = 0x7002C, .alt = true}, "Alt+Space"},
        {{.usbHidUsage = 0x70045}, "F12"},
        {{.usbHidUsage = 0x7003A}, "F1"},
        {{.usbHidUsage = 0x70029}, "Esc"},
        {{.usbHidUsage = 0x7004F}, "Right"},
        {{.usbHidUsage = 0x70064}, "?"},
        {{.usbHidUsage = 0x70003}, "?"},
        {HotkeyCombo::fnKey(), "Fn (Globe)"},
        // The Fn flag wins over whatever else the value holds.
        {{.usbHidUsage = 0x70019, .meta = true, .isFnKey = true}, "Fn (Globe)"},
    };
    for (const auto &[combo, shown] : cases)
        EXPECT_EQ(combo.displayName(), QString::fromUtf8(shown)) << shown;
}

TEST(HotkeyComboTest, EncodesInTheStoredKeyOrder)
{
    // The usage is written in decimal: 0x70019 is 458777. The isFnKey field is left out unless it
    // is set.
    EXPECT_EQ(HotkeyComboCodec::encode({.usbHidUsage = 0x70019, .shift = true, .meta = true}),
              R"({"usbHidUsage":458777,"alt":false,"shift":true,"control":false,"meta":true})");
    EXPECT_EQ(HotkeyComboCodec::encode(HotkeyCombo::fnKey()),
              R"({"usbHidUsage":18,"alt":false,"shift":false,"control":false,"meta":false,"isFnKey":true})");
}

TEST(HotkeyComboTest, DecodesStoredValues)
{
    // Absent modifiers read as false. A true isFnKey settles the result before the usage matters,
    // so even a text usage is accepted beside it; without the flag a missing usage gives nothing.
    const std::pair<const char *, std::optional<HotkeyCombo>> cases[] = {
        {R"({"usbHidUsage":458778,"meta":true})", HotkeyCombo{.usbHidUsage = 458778, .meta = true}},
        {R"({"usbHidUsage":458777,"alt":false,"shift":true,"control":false,"meta":true})",
         HotkeyCombo{.usbHidUsage = 0x70019, .shift = true, .meta = true}},
        {R"({"isFnKey":true,"usbHidUsage":"nonsense"})", HotkeyCombo::fnKey()},
        {R"({"isFnKey":false,"usbHidUsage":4})", HotkeyCombo{.usbHidUsage = 4}},
        {R"({"alt":true})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(HotkeyComboCodec::decode(QString::fromUtf8(text)), expected) << text;
}

TEST(HotkeyComboTest, RejectsValuesOfTheWrongShape)
{
    // These fail for different reasons: no JSON, an array in place of an object, a usage that is
    // text, fractional or negative, and a modifier that is not a boolean.
    for (const char *text : {"not json", "[1,2]", R"({"usbHidUsage":"V"})", R"({"usbHidUsage":1.5})",
                             R"({"usbHidUsage":-1})", R"({"usbHidUsage":4,"meta":"yes"})"})
        EXPECT_THROW(HotkeyComboCodec::decode(QString::fromUtf8(text)), UndecodableDataError) << text;
}

TEST(HotkeyComboTest, RoundTripsThroughTheStoredForm)
{
    for (const HotkeyCombo &combo :
         {HotkeyCombo{.usbHidUsage = 0x7003E, .alt = true, .shift = true, .control = true},
          HotkeyCombo::fnKey(), HotkeyCombo{.usbHidUsage = 0x70052, .meta = true}})
        EXPECT_EQ(HotkeyComboCodec::decode(HotkeyComboCodec::encode(combo)), combo);
}

} // namespace
} // namespace orvane
