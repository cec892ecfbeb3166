/*
 * Checks how a status line is split into a coloured head and an optional tail holding the app
 * name. Colour rules are tried in order and the first match wins; with no match the head is white.
 */
#include "overlay_status_style.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(OverlayStatusStyleTest, TheFirstMatchingRuleChoosesTheColour)
{
    using Style = OverlayStatusStyle;
    // None of these holds the app name marker, so the whole status must come back as the head.
    const QList<std::pair<QString, QColor>> cases{
        {"● Recording...", Style::kRecordingRed},
        {"Recording ✅", Style::kRecordingRed}, // the first rule wins
        {"✅ Command applied", Style::kGreen},
        {"✅ Cleaned up", Style::kGreen},
        {"Cleaned", Style::kGreen},
        {"⏳ Processing...", Style::kOrange},
        {"✨ Cleaning up...", Style::kOrange},
        {"🎯 Applying command...", Style::kWhite},
        {"● Raw Mode", Style::kWhite},
        {"recording", Style::kWhite}, // case matters
        {"", Style::kWhite},
    };
    for (const auto &[status, colour] : cases) {
        SCOPED_TRACE(status.toStdString());
        const Style style = Style::forStatus(status);
        EXPECT_EQ(style.headColour, colour);
        EXPECT_EQ(style.head, status);
        EXPECT_TRUE(style.tail.isEmpty());
    }
}

TEST(OverlayStatusStyleTest, TheAppNameMarkerSplitsTheStatusBeforeItsFirstOccurrence)
{
    const auto style = OverlayStatusStyle::forStatus("● AI Enhanced  (Kate)  (2)");
    EXPECT_EQ(style.head, "● AI Enhanced");
    EXPECT_EQ(style.headColour, OverlayStatusStyle::kRecordingRed);
    // The marker is two spaces and an opening bracket. It stays in the tail, so head and tail
    // together give the full status, and a later marker does not split it again.
    EXPECT_EQ(style.tail, "  (Kate)  (2)");

    // One space is not the marker.
    EXPECT_TRUE(OverlayStatusStyle::forStatus("● Raw Mode (Kate)").tail.isEmpty());
}

} // namespace
} // namespace orvane
