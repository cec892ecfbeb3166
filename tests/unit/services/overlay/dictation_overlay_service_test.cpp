// The overlay client: what crosses the paste channel for each operation, error replies ignored, and the
// panel's buttons reported as signals.
#include "core/channels/channel_names.h"
#include "fakes/runner/recording_paste_runner.h"
#include "services/overlay/dictation_overlay_service.h"
#include "support/await_task.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// Runs both ends of the paste channel in one process: the service on the application's end, a
// recording runner on the other. Members are destroyed in reverse order, so the service goes
// first, then the runner, then the messenger.
class OverlayServiceTest : public ::testing::Test
{
protected:
    OverlayServiceTest()
    {
        auto [appEnd, runnerEnd] = BinaryMessenger::createPair();
        // Kept besides the runner so that a test can drop the runner and attach a handler of its
        // own to the same end.
        runnerMessenger = runnerEnd;
        runner = std::make_unique<fakes::RecordingPasteRunner>(runnerEnd);
        service = std::make_unique<DictationOverlayService>(appEnd);
        // Needed for the calls that come from the runner, such as button presses, to reach the
        // service.
        service->installHandler();
    }

    std::shared_ptr<BinaryMessenger> runnerMessenger;
    std::unique_ptr<fakes::RecordingPasteRunner> runner;
    std::unique_ptr<DictationOverlayService> service;
};

TEST_F(OverlayServiceTest, SendsEachOperationWithTheRunnersArgumentKeys)
{
    EXPECT_EQ(runToEnd(service->show()), std::nullopt);
    EXPECT_EQ(runToEnd(service->updateStatus(QStringLiteral("● Raw Mode"))), std::nullopt);
    EXPECT_EQ(runToEnd(service->updateText(QStringLiteral("hello"))), std::nullopt);
    // One segment of each type, so that all three type words sent over the channel are checked.
    const QList<DiffSegment> segments{{QStringLiteral("um"), DiffType::removed},
                                      {QStringLiteral("Hello"), DiffType::added},
                                      {QStringLiteral("there"), DiffType::unchanged}};
    EXPECT_EQ(runToEnd(service->showDiff(segments)), std::nullopt);
    EXPECT_EQ(runToEnd(service->dismiss()), std::nullopt);

    EXPECT_EQ(runner->methods(),
              (QStringList{"showOverlay", "updateOverlayStatus", "updateOverlayText", "showOverlayDiff",
                           "dismissOverlay"}));
    EXPECT_EQ(runner->statuses(), QStringList{QStringLiteral("● Raw Mode")});
    EXPECT_EQ(runner->arguments(QStringLiteral("updateOverlayText"), QStringLiteral("text")),
              QStringList{QStringLiteral("hello")});
    // The fourth call is the diff, as the list of method names above shows.
    const QVariantList sent = runner->calls[3].arguments.toMap().value(QStringLiteral("segments")).toList();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0].toMap(), (QVariantMap{{"text", "um"}, {"type", "removed"}}));
    EXPECT_EQ(sent[1].toMap(), (QVariantMap{{"text", "Hello"}, {"type", "added"}}));
    EXPECT_EQ(sent[2].toMap(), (QVariantMap{{"text", "there"}, {"type", "unchanged"}}));
}

TEST_F(OverlayServiceTest, ErrorRepliesAreIgnoredButAMissingRunnerIsNot)
{
    // With the runner gone, nobody handles the paste channel. This is reported as an exception,
    // unlike an error reply from a handler that is there.
    runner.reset();
    EXPECT_THROW(awaitTask(service->show()), MissingPluginException);

    // Takes the runner's place on the same end of the channel and answers each call with an error.
    // The service's tasks must still finish normally.
    MethodChannel refusing(channel_names::kPaste, runnerMessenger);
    refusing.setMethodCallHandler([](MethodCall) -> QCoro::Task<MethodResult> {
        co_return MethodResult::error(QStringLiteral("INVALID_ARGS"),
                                      QStringLiteral("Missing 'text' argument"));
    });
    EXPECT_EQ(runToEnd(service->updateText(QStringLiteral("x"))), std::nullopt);
    EXPECT_EQ(runToEnd(service->dismiss()), std::nullopt);
}

// Calls travel the other way here, from runner to application. One stop and two copies are sent,
// so mixed-up signals would show in the counts.
TEST_F(OverlayServiceTest, ButtonsAreReportedAsSignals)
{
    QSignalSpy stops(service.get(), &DictationOverlayService::stopRequested);
    QSignalSpy copies(service.get(), &DictationOverlayService::copyRequested);
    EXPECT_EQ(runToEnd(runner->pressStop()), std::nullopt);
    EXPECT_EQ(runToEnd(runner->pressCopy()), std::nullopt);
    EXPECT_EQ(runToEnd(runner->pressCopy()), std::nullopt);
    EXPECT_EQ(stops.size(), 1);
    EXPECT_EQ(copies.size(), 2);
}

} // namespace
} // namespace orvane::test
