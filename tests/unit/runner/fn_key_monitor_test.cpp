/*
 * Checks that raw press and release events from a key source come out as clean pressed and
 * released edges. The monitor remembers whether the key is down and reports changes of that state,
 * not events. Starting it again gives back the earlier grab and resets the state to up, and
 * stopping ends the reports. The fake source supplies the events and counts starts and stops.
 */
#include "fn_key_monitor.h"

#include "fakes/runner/fake_fn_key_source.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::FakeFnKeySource;

class FnKeyMonitorTest : public ::testing::Test
{
protected:
    // Both callbacks write to one list, so a test can check the order of the edges as well as
    // their number.
    FnKeyMonitorTest()
    {
        monitor.setOnPressed([this] { edges << "pressed"; });
        monitor.setOnReleased([this] { edges << "released"; });
    }

    FakeFnKeySource source;
    std::shared_ptr<test::RecordingLogger> log = std::make_shared<test::RecordingLogger>();
    FnKeyMonitor monitor{source, log};
    QStringList edges;
};

TEST_F(FnKeyMonitorTest, RawKeyEventsBecomeCleanEdges)
{
    monitor.start();
    source.release(); // a release without a press: nothing
    // The eight events from the first release to the last make four edges, because four of them
    // leave the state as it was: the early release, two repeats and the second release.
    source.press();
    source.press(); // auto-repeat of the held key: nothing
    source.press();
    source.release();
    source.release(); // nothing
    source.press();
    source.release();
    EXPECT_EQ(edges, (QStringList{"pressed", "released", "pressed", "released"}));
}

TEST_F(FnKeyMonitorTest, StartingAgainKeepsOneGrabAndJudgesTheNextEventFromUp)
{
    monitor.start();
    source.press();
    EXPECT_TRUE(monitor.isFnKeyDown());

    monitor.start();
    EXPECT_EQ(source.starts, 2);
    EXPECT_EQ(source.stops, 1); // the first grab was given back before the second
    EXPECT_FALSE(monitor.isFnKeyDown());
    source.release(); // the release of the press from before the restart: no edge
    EXPECT_EQ(edges, QStringList{"pressed"});

    monitor.stop();
    EXPECT_FALSE(source.isGrabbed());
    source.press();
    EXPECT_EQ(edges, QStringList{"pressed"});
}

TEST_F(FnKeyMonitorTest, EachWayOfStartingIsLogged)
{
    const QList<std::pair<FnKeySource::StartResult, QString>> cases{
        {FnKeySource::StartResult::grabbed,
         "INFO FnKeyMonitor: using a key grab on XF86WakeUp (events will be consumed)"},
        {FnKeySource::StartResult::noFnKey,
         "WARN FnKeyMonitor: the keyboard reports no Fn key (neither XF86Fn "
         "nor XF86WakeUp); Fn presses cannot be seen"},
        {FnKeySource::StartResult::grabRefused,
         "WARN FnKeyMonitor: another program holds XF86WakeUp; Fn presses cannot be seen"},
    };
    for (const auto &[result, line] : cases) {
        SCOPED_TRACE(line.toStdString());
        source.result = result;
        // Cleared before each start, so the comparison below also shows that giving back the
        // previous grab adds no line of its own.
        log->entries.clear();
        monitor.start();
        EXPECT_EQ(log->entries, QStringList{line});
    }
}

} // namespace
} // namespace orvane
