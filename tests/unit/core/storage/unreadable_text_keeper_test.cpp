/*
 * Moves three texts aside from one preference key and checks the names they get, the stored
 * entries and the warnings. The store, the keeper and the test share one logger and one fake
 * clock, which nothing here advances. All three moves therefore carry the same time stamp, and the
 * number at the end keeps their keys apart.
 */
#include "core/storage/unreadable_text_keeper.h"

#include "support/fake_clock.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace orvane {
namespace {

TEST(UnreadableTextKeeperTest, KeepsEveryTextUnderAKeyOfItsOwn)
{
    QTemporaryDir dir;
    auto logger = std::make_shared<test::RecordingLogger>();
    auto clock = std::make_shared<test::FakeClock>();
    auto store = std::make_shared<PreferenceStore>(dir.path() + "/preferences.sqlite", logger, clock);
    const UnreadableTextKeeper keeper(store, logger, clock);
    const QString stamp = toDateTime(clock->wallNow()).toString("yyyyMMdd-HHmmss");

    store->setText("orvane_notes", "first");
    EXPECT_EQ(keeper.moveAside("orvane_notes", "first", "not JSON"), "orvane_notes_unreadable_" + stamp);
    store->setText("orvane_notes", "second");
    EXPECT_EQ(keeper.moveAside("orvane_notes", "second", "not JSON"),
              "orvane_notes_unreadable_" + stamp + "_2");
    // No setText comes before this move, yet it still gets a name: _3, since the plain stamp and
    // _2 are taken.
    EXPECT_EQ(keeper.moveAside("orvane_notes", "third", "not JSON"),
              "orvane_notes_unreadable_" + stamp + "_3");

    EXPECT_FALSE(store->contains("orvane_notes"));
    EXPECT_EQ(store->getText("orvane_notes_unreadable_" + stamp), QString("first"));
    EXPECT_EQ(store->getText("orvane_notes_unreadable_" + stamp + "_2"), QString("second"));
    ASSERT_EQ(logger->withLevel("WARN").size(), 3);
    EXPECT_EQ(logger->withLevel("WARN").first(),
              "WARN Preferences: the text under orvane_notes cannot be read (not JSON); kept it as "
              "orvane_notes_unreadable_"
                  + stamp);
}

} // namespace
} // namespace orvane
