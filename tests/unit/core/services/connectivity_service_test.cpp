/*
 * Checks how ConnectivityService turns sets of connection kinds into one online state and a signal
 * for each change of it. The fixture keeps a pointer to the fake source that the service owns, and
 * through it plays the platform's part. A test first settles the first answer, then sends reports
 * and compares the emitted values, in order, with the state the service gives.
 */
#include "core/services/connectivity_service.h"

#include "fakes/fake_network_status_source.h"
#include "support/event_loop.h"
#include "support/recording_logger.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using enum ConnectionKind;
using fakes::FakeNetworkStatusSource;

// A service over a source the test speaks for, with every status change it emits.
struct ConnectivityFixture
{
    // `atStart` is the platform's first answer. No value means the platform cannot tell, which
    // differs from an empty set, the answer that there is no connection.
    explicit ConnectivityFixture(std::optional<ConnectionKinds> atStart)
    {
        auto owned = std::make_unique<FakeNetworkStatusSource>(std::move(atStart));
        // Taken before the move. The service owns the source from then on, so this pointer is good
        // only while the service lives.
        source = owned.get();
        service = std::make_unique<ConnectivityService>(std::move(owned), logger);
        // Connected before the event loop turns, so the change from the first answer is recorded
        // too. The lambda holds `this`, so the fixture must stay where it was built.
        QObject::connect(service.get(), &ConnectivityService::statusChanged,
                         [this](bool online) { events.append(online); });
    }

    // Lets the service take the platform's first answer.
    void settle()
    {
        ASSERT_TRUE(test::waitUntil([this] { return source->currentCalls == 1; }));
    }

    std::shared_ptr<test::RecordingLogger> logger = std::make_shared<test::RecordingLogger>();
    FakeNetworkStatusSource *source = nullptr;
    std::unique_ptr<ConnectivityService> service;
    QList<bool> events;
};

TEST(ConnectivityServiceTest, AssumesOnlineUntilThePlatformAnswersThenAnnouncesOnlyADifference)
{
    ConnectivityFixture offlineAtStart(ConnectionKinds{none});
    EXPECT_TRUE(offlineAtStart.service->isOnline()) << "before the first answer";
    offlineAtStart.settle();
    EXPECT_FALSE(offlineAtStart.service->isOnline());
    EXPECT_EQ(offlineAtStart.events, QList<bool>{false});

    ConnectivityFixture onlineAtStart(ConnectionKinds{wifi});
    onlineAtStart.settle();
    EXPECT_TRUE(onlineAtStart.service->isOnline());
    EXPECT_TRUE(onlineAtStart.events.isEmpty());

    ConnectivityFixture emptyAnswer(ConnectionKinds{});
    emptyAnswer.settle();
    EXPECT_EQ(emptyAnswer.events, QList<bool>{false}) << "no connection at all reads as offline";
}

TEST(ConnectivityServiceTest, FollowsReportsAndEmitsEachChangeOnce)
{
    struct Step
    {
        ConnectionKinds report;
        // All the events since the start, not just those of this step.
        QList<bool> eventsSoFar;
    };
    const QList<Step> steps{
        {{wifi, vpn}, {}},
        {{wifi}, {}}, // still online
        {{none}, {false}},
        {{none}, {false}}, // the same report again
        {{}, {false}}, // another way of saying offline
        {{ethernet}, {false, true}},
        {{bluetooth, none}, {false, true}}, // one connection is enough
        {{none}, {false, true, false}},
        {{mobile}, {false, true, false, true}},
    };
    ConnectivityFixture fixture(ConnectionKinds{wifi});
    fixture.settle();
    for (const Step &step : steps) {
        fixture.source->report(step.report);
        // Compared right after the report with no turn of the event loop, so the service has to
        // handle a report before report() returns.
        EXPECT_EQ(fixture.events, step.eventsSoFar) << "after report of " << step.report.size() << " kinds";
        // The last event is the current state. While there is none, the online start with wifi
        // still holds.
        EXPECT_EQ(fixture.service->isOnline(), !step.eventsSoFar.isEmpty() ? step.eventsSoFar.last() : true);
    }
}

TEST(ConnectivityServiceTest, StaysOnlineWhenThePlatformCannotTell)
{
    ConnectivityFixture fixture(std::nullopt);
    fixture.settle();
    // An unknown state counts as online, so nothing differs from the first assumption and nothing
    // is emitted.
    EXPECT_TRUE(fixture.service->isOnline());
    EXPECT_TRUE(fixture.events.isEmpty());
}

TEST(ConnectivityServiceTest, SaysNothingMoreOnceDisposed)
{
    ConnectivityFixture fixture(ConnectionKinds{wifi});
    fixture.settle();
    fixture.service->dispose();
    fixture.source->report({none});
    EXPECT_TRUE(fixture.events.isEmpty());
    // The late report changes neither the events nor the state, which stays at its last value.
    EXPECT_TRUE(fixture.service->isOnline());
}

} // namespace
} // namespace orvane
