// How a dictation ends when something goes wrong, and the races between start, stop and recognition
// failures: the user always ends with one outcome, no microphone left open, and no dictated words lost.
#include "fakes/fixed_transcription_settings.h"
#include "unit/features/transcription/session_test_fixture.h"

namespace orvane::test {
namespace {

using namespace std::chrono_literals;

// Permission is settled before anything else: with it refused, neither the runner nor the
// recognizer hears of the dictation.
TEST_F(SessionTest, RefusedMicrophoneShowsItsMessageAndTouchesNothingElse)
{
    mic->permitted = false;
    start();

    EXPECT_EQ(state().status, AppStatus::error);
    EXPECT_EQ(state().error, TranscriptionError::microphoneRequired());
    EXPECT_TRUE(runner->calls.isEmpty());
    EXPECT_TRUE(stt->starts.isEmpty());
    EXPECT_EQ(logger->withLevel(QStringLiteral("WARN")),
              QStringList{QStringLiteral("WARN Microphone permission not granted")});

    // The error stays until the next start, which clears it.
    mic->permitted = true;
    start();
    EXPECT_EQ(state().status, AppStatus::recording);
    EXPECT_EQ(state().error, std::nullopt);
}

TEST_F(SessionTest, AFailedStartLeavesNothingRunningAndNoPanel)
{
    // The microphone fails after the recognizer has been opened and the panel asked for, so the
    // start has to undo both.
    mic->startError = QStringLiteral("pipemic: no such device");
    start();

    EXPECT_EQ(state().status, AppStatus::error);
    EXPECT_EQ(state().error, TranscriptionError::transcriptionFailed());
    EXPECT_TRUE(errors().contains(QStringLiteral("ERROR Failed to start recording")));
    EXPECT_TRUE(panelCallsEndWith(QStringLiteral("dismissOverlay")));
    EXPECT_EQ(stt->stops, 1) << "the recognition session it opened is closed again";
    EXPECT_FALSE(awaitTask(recorder->isRecording()));

    // A later stop finds nothing left over.
    stop();
    // Still one: the failed start already closed the recognizer, and the later stop must not close
    // it a second time.
    EXPECT_EQ(stt->stops, 1);
    EXPECT_EQ(state().status, AppStatus::error);
}

TEST_F(SessionTest, AStopWhileTheMicrophoneOpensEndsThatRecordingToo)
{
    // The gate keeps the microphone's start unfinished until the test completes it. The start is
    // therefore kept as a task and not run to its end, which would wait for the gate.
    mic->startGate = std::make_shared<CompletionSignal>();
    [[maybe_unused]] auto starting = notifier->startRecording(DictationMode::raw);
    ASSERT_TRUE(waitUntil([&] { return mic->starts == 1; }));
    // The state says recording before the microphone has opened, so a stop in this gap is accepted
    // as a normal one.
    ASSERT_EQ(state().status, AppStatus::recording);

    stop();
    EXPECT_EQ(state().status, AppStatus::idle);
    mic->startGate->complete();
    // The first stop comes from stop() while the microphone is still opening. The second comes
    // once the gate opens and the late start finds its dictation over; without it the microphone
    // would go on recording.
    ASSERT_TRUE(waitUntil([&] { return mic->stops >= 2; }));
    spinFor(20ms);

    EXPECT_FALSE(awaitTask(recorder->isRecording())) << "no orphan recording";
    EXPECT_EQ(mic->stream, nullptr);
    EXPECT_EQ(state().status, AppStatus::idle);
    EXPECT_TRUE(infos().contains(QStringLiteral("INFO Notifier: stopped while the microphone was opening")));
}

TEST_F(SessionTest, AStopBeforeTheRecordingHasBegunEndsItAsSoonAsItHas)
{
    // The hotkey is let go while the start still waits on the runner for the application in front.
    std::optional<QCoro::Task<>> stopping;
    // The hook asks for the stop from inside the start's own call to the runner. The check on
    // `stopping` makes it ask once, and the optional outside the hook keeps the task alive after
    // the hook returns.
    runner->onCall = [&](const fakes::RecordingPasteRunner::Call &call) {
        if (call.method == QLatin1String("captureFrontmostApp") && !stopping)
            stopping.emplace(notifier->stopRecording());
    };
    start(DictationMode::raw);

    ASSERT_TRUE(stopping.has_value());
    // The stop was remembered and carried out once the dictation had begun, so the state is
    // already idle when start() returns.
    EXPECT_EQ(state().status, AppStatus::idle);
    EXPECT_FALSE(awaitTask(recorder->isRecording())) << "nothing records on after the key was let go";
    EXPECT_EQ(stt->stops, 1);
    EXPECT_TRUE(panelCallsEndWith(QStringLiteral("dismissOverlay")));
    EXPECT_TRUE(infos().contains(QStringLiteral(
        "INFO Notifier: stop requested while starting — ending the dictation once it has begun")));
}

TEST_F(SessionTest, AStartWhileTheLastDictationProcessesIsRefused)
{
    // Holds the pause in which the rewritten text is shown before the paste. The polished text
    // differs from the spoken one, so that pause does occur and the session stays in processing.
    sleep.held = {3000ms};
    llm->polishWith = [](const QString &) { return QStringLiteral("Polished."); };
    start();
    stt->say(QStringLiteral("um hello"));
    [[maybe_unused]] auto stopping = notifier->stopRecording();
    ASSERT_TRUE(waitUntil([&] { return sleep.pending() == 1; }));
    ASSERT_EQ(state().status, AppStatus::processing);

    // A refused start is not an error: the fixture's start() still expects a normal end. The
    // recognizer's count of one start shows that nothing new began.
    start(DictationMode::raw);
    EXPECT_EQ(stt->starts.size(), 1);
    sleep.releaseAll();
    ASSERT_TRUE(waitUntil([&] { return state().status == AppStatus::idle; }));
    EXPECT_EQ(runner->pastedTexts, QStringList{QStringLiteral("Polished.")});
    EXPECT_TRUE(infos().contains(
        QStringLiteral("INFO Notifier: start ignored — the previous dictation is still processing")));
}

TEST_F(SessionTest, RecognitionFailureWhileRecordingKeepsTheWordsInANote)
{
    // Makes a note active, so that the rescued words could wrongly be appended to it. Two notes at
    // the end are this one and the rescued one.
    notes().createNote();
    start();
    stt->say(QStringLiteral("do not lose"));
    stt->say(QStringLiteral("these words"));
    stt->fail(QStringLiteral("connection lost"));
    ASSERT_TRUE(waitUntil([&] { return state().status == AppStatus::error; }));

    EXPECT_EQ(state().error, TranscriptionError::transcriptionFailed());
    EXPECT_TRUE(state().savedAsNote);
    EXPECT_EQ(noteTexts().first(), QStringLiteral("do not lose these words"))
        << "a new note, not the active one";
    EXPECT_EQ(noteTexts().size(), 2);
    EXPECT_TRUE(panelCallsEndWith(QStringLiteral("dismissOverlay")));
    EXPECT_FALSE(runner->methods().contains(QStringLiteral("restoreAndPaste")));
    EXPECT_TRUE(history().state().records.isEmpty());
    EXPECT_FALSE(awaitTask(recorder->isRecording()));
    EXPECT_TRUE(errors().contains(QStringLiteral("ERROR Notifier: STT stream error")));
    // A dictation that ends in idle warms the recognizer up for the next one; a failed dictation
    // does not.
    EXPECT_TRUE(stt->warmUps.isEmpty()) << "no warm-up after an error";

    // A stop after the failure changes nothing.
    stop();
    EXPECT_EQ(state().status, AppStatus::error);
}

TEST_F(SessionTest, RecognitionFailureWithNothingRecognisedSavesNoNote)
{
    start();
    stt->fail(QStringLiteral("401"));
    ASSERT_TRUE(waitUntil([&] { return state().status == AppStatus::error; }));
    // The dictation fails just as it does with words, but there is nothing to keep, so no empty
    // note appears.
    EXPECT_TRUE(noteTexts().isEmpty());
    EXPECT_FALSE(state().savedAsNote);
}

TEST_F(SessionTest, AFailingStopStepKeepsTheWordsInANote)
{
    start();
    stt->say(QStringLiteral("rescue me"));
    // The words are already final when closing the recognizer fails, so they can be kept but are
    // not pasted.
    stt->stopError = QStringLiteral("socket exploded");
    // The fixture's stop() expects a normal end, so the failure must show as the error state and
    // not leave stopRecording().
    stop();

    EXPECT_EQ(state().status, AppStatus::error);
    EXPECT_EQ(state().error, TranscriptionError::transcriptionFailed());
    EXPECT_EQ(noteTexts(), QStringList{QStringLiteral("rescue me")});
    EXPECT_TRUE(state().savedAsNote);
    EXPECT_TRUE(errors().contains(QStringLiteral("ERROR Failed to stop recording")));
    EXPECT_TRUE(panelCallsEndWith(QStringLiteral("dismissOverlay")));
    EXPECT_FALSE(runner->methods().contains(QStringLiteral("restoreAndPaste")));
    EXPECT_TRUE(history().state().records.isEmpty());
}

TEST_F(SessionTest, RecognitionFailureDuringTheStopKeepsTheWordsShown)
{
    start(DictationMode::raw);
    stt->say(QStringLiteral("almost"));
    // The service fails while the stream is being closed (it never confirmed the end, say): its last
    // words may be missing, and there is no offline engine to ask, so the words shown are kept.
    stt->closeOnStop = false;
    auto *service = stt.get();
    // The panel's "Processing" status marks the moment when the stop is under way, which makes the
    // failure land inside it without relying on timing.
    runner->onCall = [service](const fakes::RecordingPasteRunner::Call &call) {
        if (call.arguments.toMap().value(QStringLiteral("status")) == QStringLiteral("⏳ Processing..."))
            service->fail(QStringLiteral("no close in time"), SttFailureKind::stalled);
    };
    stop();

    EXPECT_EQ(state().status, AppStatus::error);
    EXPECT_EQ(state().error, TranscriptionError::transcriptionFailed());
    EXPECT_FALSE(runner->methods().contains(QStringLiteral("restoreAndPaste")));
    EXPECT_EQ(noteTexts(), QStringList{QStringLiteral("almost")});
    // The session goes from processing straight to error; done never appears, because nothing was
    // delivered.
    EXPECT_EQ(statusSteps(),
              (QList<AppStatus>{AppStatus::recording, AppStatus::processing, AppStatus::error}));
}

TEST_F(SessionTest, AStopWhileTheFailureIsHandledDoesNotDeliverASecondOutcome)
{
    start(DictationMode::raw);
    stt->say(QStringLiteral("half"));
    // Nothing waits between this failure and the stop that follows, so the stop arrives before the
    // test has seen the error state.
    stt->fail(QStringLiteral("connection lost"));
    // The failure handler is ending the dictation; a stop arriving now must not deliver it as well.
    stop();
    ASSERT_TRUE(waitUntil([&] { return state().status == AppStatus::error; }));
    // Leaves time for a second outcome to appear, so the checks below would catch a late paste or
    // a second note.
    spinFor(20ms);

    EXPECT_EQ(state().status, AppStatus::error);
    EXPECT_FALSE(runner->methods().contains(QStringLiteral("restoreAndPaste")));
    EXPECT_EQ(noteTexts(), QStringList{QStringLiteral("half")});
}

TEST_F(SessionTest, AStreamThatNeverEndsIsCutOffAfterItsBound)
{
    // The provider's bound is 2 s; this session is built with a short one to show the same path.
    TranscriptionNotifier::Options options{.sleep = sleep.function(), .resultStreamEndBound = 50ms};
    // A second session over the fixture's own collaborators. The fixture's state() still reads the
    // container's session, so the checks here read session->state().
    auto session = std::make_shared<TranscriptionNotifier>(
        TranscriptionNotifier::Collaborators{
            .stt = stt,
            .recorder = recorder,
            .clipboard = container->read(clipboardServiceProvider),
            .notes = container->read(notesProvider),
            .llm = llm,
            .logger = logger,
            .history = container->read(historyProvider),
        },
        fakes::fixedTranscriptionSettings(), options);
    // The scripted recognizer now leaves its stream open after a stop, so only the 50 ms bound can
    // end the wait.
    stt->closeOnStop = false;
    EXPECT_EQ(runToEnd(session->startRecording(DictationMode::raw)), std::nullopt);
    stt->say(QStringLiteral("still delivered"));
    EXPECT_EQ(runToEnd(session->stopRecording()), std::nullopt);

    EXPECT_TRUE(
        logger->withLevel(QStringLiteral("WARN"))
            .contains(QStringLiteral("WARN Notifier: STT subscription done timeout — forcing cancel")));
    // Reaching the bound is no failure: the words are delivered. A recognizer that reports a stall
    // instead sends the dictation to error.
    EXPECT_EQ(session->state().finalText, QStringLiteral("still delivered"));
    // The container does not know this session, so the fixture's teardown would not end it; the
    // test has to do so itself.
    EXPECT_EQ(runToEnd(session->cleanup()), std::nullopt);
}

} // namespace
} // namespace orvane::test
