// The recorder service over a scripted recorder component: device choice and its warnings, the chunk
// stream kept across recordings, logging of chunks, stop and disposal. The real component is exercised
// against the virtual microphone in tests/integration/services/audio.
#include "fakes/scripted_recorder_component.h"
#include "services/audio/audio_recorder_service.h"
#include "support/await_task.h"
#include "support/event_loop.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// Drives the recorder service from start to disposal while the tests play the sound device behind
// it. Each test scripts the component through a raw pointer, runs the service's coroutines to
// their end, and pushes chunks or errors into the component's current stream. What the service
// lets through arrives in the chunk, error and done members, connected once before any recording
// starts, and the logger keeps the lines it wrote. A start must be matched by a stop before the
// next start, or the service only warns.
class AudioRecorderServiceTest : public ::testing::Test
{
protected:
    AudioRecorderServiceTest()
    {
        // The service takes ownership of the component; the raw pointer taken first stays usable
        // only as long as the service lives.
        auto owned = std::make_unique<fakes::ScriptedRecorderComponent>();
        recorder = owned.get();
        service = std::make_unique<AudioRecorderService>(std::move(owned), logger);
        // The stream is connected once and never again, so a service that made a new stream for
        // each recording would leave later chunks unseen.
        QObject::connect(service->audioStream(), &AudioChunkStream::chunk,
                         [this](const QByteArray &c) { chunks << c; });
        QObject::connect(service->audioStream(), &AudioChunkStream::error,
                         [this](const QString &e) { errors << e; });
        QObject::connect(service->audioStream(), &AudioChunkStream::done, [this] { done = true; });
    }

    // Gives nothing when the task succeeded and the failure's text when it threw, so tests can
    // compare the outcome directly.
    static std::optional<QString> run(QCoro::Task<> task) { return runToEnd(std::move(task)); }

    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    fakes::ScriptedRecorderComponent *recorder = nullptr;
    std::unique_ptr<AudioRecorderService> service;
    QList<QByteArray> chunks;
    QStringList errors;
    bool done = false;
};

TEST_F(AudioRecorderServiceTest, ChoosesTheDeviceByIdentifierOrFallsBackToTheDefault)
{
    struct Case
    {
        const char *name;
        std::optional<QString> deviceId;
        std::optional<QString> listError;
        std::optional<MicDevice> chosen;
        // Lines that must be among the entries; other lines may stand beside them.
        QStringList logged;
    };
    const Case cases[] = {
        {"absent: the default, without asking for the list",
         std::nullopt,
         QStringLiteral("must not be asked"),
         std::nullopt,
         {QStringLiteral(
             "INFO AudioRecorder: starting stream (pcm16bits, 16kHz, mono, device=system default)")}},
        {"listed",
         QStringLiteral("pipemic"),
         std::nullopt,
         MicDevice{QStringLiteral("pipemic"), QStringLiteral("Pipe")},
         {QStringLiteral("INFO AudioRecorder: starting stream (pcm16bits, 16kHz, mono, device=Pipe)")}},
        {"not listed",
         QStringLiteral("gone-mic"),
         std::nullopt,
         std::nullopt,
         {QStringLiteral("WARN AudioRecorder: device \"gone-mic\" not found in 2 available devices, using "
                         "system default"),
          QStringLiteral(
              "INFO AudioRecorder: starting stream (pcm16bits, 16kHz, mono, device=system default)")}},
        {"list unavailable",
         QStringLiteral("pipemic"),
         QStringLiteral("sound server not running"),
         std::nullopt,
         {QStringLiteral(
             "WARN AudioRecorder: failed to list input devices: AppError: sound server not running")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One service runs through all the cases, so lines of an earlier case would otherwise
        // satisfy a later one.
        logger->entries.clear();
        recorder->listError = c.listError;
        ASSERT_EQ(run(service->startRecording(c.deviceId)), std::nullopt);
        ASSERT_FALSE(recorder->configs.isEmpty());
        // No device means the system default. A listed device is compared whole, so its label has
        // to come from the list and not only the identifier from the caller.
        EXPECT_EQ(recorder->configs.last().device, c.chosen);
        EXPECT_EQ(recorder->configs.last().sampleRate, 16000);
        EXPECT_EQ(recorder->configs.last().channelCount, 1);
        for (const QString &line : c.logged)
            EXPECT_TRUE(logger->entries.contains(line)) << logger->entries.join('\n').toStdString();
        EXPECT_TRUE(logger->entries.contains(
            QStringLiteral("INFO AudioRecorder: stream started, listening for chunks")));
        // Without this stop the next case's start would be refused as already recording, and the
        // last configuration would still be the old one.
        run(service->stopRecording());
    }
}

TEST_F(AudioRecorderServiceTest, OneStreamCarriesEveryRecordingWithCountsPerRecording)
{
    run(service->startRecording(std::nullopt));
    bool recording = false;
    // The service and the flag are passed as parameters and not captured: captures live in the
    // temporary lambda, which is gone once the call returns, while parameters are kept with the
    // coroutine.
    auto asking = [](AudioRecorderService &s, bool &out) -> QCoro::Task<> {
        out = co_await s.isRecording();
    }(*service, recording);
    EXPECT_TRUE(waitUntil([&] { return recording; }));
    // At 16 kHz, 16 bits and mono, 640 bytes are 320 samples or 20 ms of sound. Each chunk is
    // filled with its own number, so the first can be told from the others later.
    for (int i = 1; i <= 100; ++i)
        recorder->stream->add(QByteArray(640, char(i)));
    EXPECT_TRUE(
        logger->entries.contains(QStringLiteral("INFO AudioRecorder: first chunk received (640 bytes)")));
    // A hundred chunks give exactly two debug lines, one at every fiftieth, so the log does not
    // grow with each chunk.
    EXPECT_EQ(logger->withLevel("DEBUG"),
              QStringList({QStringLiteral("DEBUG AudioRecorder: 50 chunks emitted"),
                           QStringLiteral("DEBUG AudioRecorder: 100 chunks emitted")}));
    run(service->stopRecording());
    EXPECT_TRUE(
        logger->entries.contains(QStringLiteral("INFO AudioRecorder: stopping (100 chunks emitted)")));

    // The counter and the first-chunk line start afresh: the text below is 16 bytes long and is
    // the only chunk counted at the stop.
    run(service->startRecording(std::nullopt));
    recorder->stream->add("second recording");
    run(service->stopRecording());
    EXPECT_TRUE(
        logger->entries.contains(QStringLiteral("INFO AudioRecorder: first chunk received (16 bytes)")));
    EXPECT_TRUE(logger->entries.contains(QStringLiteral("INFO AudioRecorder: stopping (1 chunks emitted)")));

    // 100 chunks of the first recording and 1 of the second, all through the connections made in
    // the fixture.
    ASSERT_EQ(chunks.size(), 101);
    EXPECT_EQ(chunks.first(), QByteArray(640, char(1)));
    EXPECT_EQ(chunks.last(), "second recording");
    EXPECT_FALSE(done) << "the stream stays open across recordings";
}

TEST_F(AudioRecorderServiceTest, SecondStartOnlyWarnsAndTheFirstRecordingGoesOn)
{
    run(service->startRecording(std::nullopt));
    // A handle to the first recording's stream, taken before the second start so that a
    // replacement could not go unnoticed.
    const auto first = recorder->stream;
    run(service->startRecording(QStringLiteral("pipemic")));
    // Still one configuration: the second start never reached the component, although it named
    // another device.
    EXPECT_EQ(recorder->configs.size(), 1);
    EXPECT_TRUE(logger->entries.contains(
        QStringLiteral("WARN AudioRecorder: startRecording called while already recording")));
    first->add("still heard");
    EXPECT_EQ(chunks, QList<QByteArray>{"still heard"});
}

TEST_F(AudioRecorderServiceTest, StopWithNothingRecordingAsksTheComponentAnyway)
{
    // The stop succeeds and reaches the component even though the service has started nothing, and
    // the log holds that single line with a count of 0.
    EXPECT_EQ(run(service->stopRecording()), std::nullopt);
    EXPECT_EQ(recorder->stops, 1);
    EXPECT_EQ(logger->entries,
              QStringList{QStringLiteral("INFO AudioRecorder: stopping (0 chunks emitted)")});
}

TEST_F(AudioRecorderServiceTest, StartFailurePropagatesAndLeavesTheServiceIdle)
{
    recorder->startError
        = QStringLiteral("input device \"pipemic\" could not be started: the device could not be opened");
    const auto failure = run(service->startRecording(std::nullopt));
    ASSERT_TRUE(failure.has_value());
    // Only part of the text is checked, so the failure may carry a prefix of its own.
    EXPECT_TRUE(failure->contains(QStringLiteral("could not be opened")));
    recorder->startError.reset();
    EXPECT_EQ(run(service->startRecording(std::nullopt)), std::nullopt) << "a later start works";
    // A service that still believed it was recording after the failure would have warned at the
    // second start instead of opening the device.
    EXPECT_TRUE(logger->withLevel("WARN").isEmpty());
}

TEST_F(AudioRecorderServiceTest, StopArrivingWhileTheDeviceOpensEndsThatRecording)
{
    // The delay holds the start open for 50 ms, long enough for the stop below to arrive before
    // there is a stream.
    recorder->startDelay = std::chrono::milliseconds(50);
    bool started = false;
    // The coroutine runs at once up to its first wait, so the start is already under way when this
    // call returns. The flag turns true only when the start ends without throwing.
    auto starting = [](AudioRecorderService &s, bool &flag) -> QCoro::Task<> {
        co_await s.startRecording(std::nullopt);
        flag = true;
    }(*service, started);
    run(service->stopRecording());
    ASSERT_TRUE(waitUntil([&] { return started; }));
    // One stop came from the call during the opening, the other from the start itself once it
    // found that it had been stopped meanwhile. Without the second the microphone would stay open
    // with nobody recording.
    EXPECT_EQ(recorder->stops, 2) << "the stream that opened after the stop was stopped as well";
    EXPECT_EQ(recorder->stream, nullptr);
    EXPECT_TRUE(logger->entries.contains(
        QStringLiteral("INFO AudioRecorder: stopped while starting; closing the stream")));
}

TEST_F(AudioRecorderServiceTest, CaptureErrorsAreLoggedAndPassedOnUntilDisposal)
{
    run(service->startRecording(std::nullopt));
    recorder->stream->addError(QStringLiteral("device unplugged"));
    // The error is there right after it was added, with no event loop run in between.
    EXPECT_EQ(errors, QStringList{QStringLiteral("device unplugged")});
    EXPECT_TRUE(logger->entries.contains(QStringLiteral("ERROR AudioRecorder: stream error")));
    EXPECT_TRUE(logger->entries.contains(QStringLiteral("  cause: device unplugged")));
}

TEST_F(AudioRecorderServiceTest, DisposalStopsClosesTheStreamAndDropsLateChunks)
{
    run(service->startRecording(std::nullopt));
    // Kept so that the test can go on feeding the stream after disposal, when the component may
    // have let go of it.
    const auto component = recorder->stream;
    recorder->stream->add("before");
    run(service->dispose());
    EXPECT_TRUE(done);
    EXPECT_TRUE(recorder->disposed);
    // Disposal ends the running recording itself; callers need not stop first.
    EXPECT_EQ(recorder->stops, 1);
    // A component that still delivers after being told to stop: nothing gets through.
    component->add("after");
    component->addError(QStringLiteral("late error"));
    EXPECT_EQ(chunks, QList<QByteArray>{"before"});
    EXPECT_TRUE(errors.isEmpty());
}

} // namespace
} // namespace orvane::test
