// The recorder on a real sound server: speech made with espeak-ng is played into the PulseAudio virtual
// microphone of scripts/with-test-env (scripts/test-mic-play) and recorded through Qt Multimedia.
#include "services/audio/audio_recorder_service.h"
#include "services/audio/qt_audio_recorder_component.h"
#include "support/event_loop.h"
#include "support/recording_logger.h"
#include "support/await_task.h"

#include "core/errors/app_error.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace orvane::test {
namespace {

// 16,000 samples a second at two bytes each, one channel: 32,000 bytes. The 800 ms of padding
// below is therefore 25,600 bytes.
constexpr int kBytesPerSecond = 16000 * 2;
// scripts/test-mic-play pads the speech with silence before and after.
constexpr int kPaddingMs = 300 + 500;

class MicrophoneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The skip returns from SetUp at once, so service stays null, and TearDown, which still
        // runs, has to allow for that.
        if (qEnvironmentVariableIsEmpty("ORVANE_TEST_MIC_FIFO"))
            GTEST_SKIP() << "needs the virtual microphone: run inside scripts/with-test-env";
        service
            = std::make_unique<AudioRecorderService>(std::make_unique<QtAudioRecorderComponent>(), logger);
        // Connected before a test can start recording, so the very first chunk is counted too; the
        // end of the first test compares chunkCount with the number the service logs.
        QObject::connect(service->audioStream(), &AudioChunkStream::chunk, [this](const QByteArray &chunk) {
            captured.append(chunk);
            ++chunkCount;
        });
    }

    void TearDown() override
    {
        // Disposal runs to its end before the log is printed, so entries it writes are in the dump
        // as well.
        if (service)
            run(service->dispose());
        if (HasFailure())
            std::cerr << "recorder log:\n" << logger->entries.join('\n').toStdString() << std::endl;
    }

    static std::optional<QString> run(QCoro::Task<> task) { return runToEnd(std::move(task)); }

    // Speech as a WAV file, and how many bytes it makes as 16 kHz mono 16-bit PCM.
    std::pair<QString, qint64> makeSpeech(const QString &text)
    {
        const QString wav = dir.filePath(QStringLiteral("speech.wav"));
        const QString raw = dir.filePath(QStringLiteral("speech.raw"));
        EXPECT_EQ(QProcess::execute(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), wav, text}), 0);
        // Headerless raw output makes the file size equal to the PCM byte count, which the size of
        // the WAV, with its header and own sample rate, would not be.
        EXPECT_EQ(
            QProcess::execute(QStringLiteral("sox"),
                              {QStringLiteral("-D"), wav, QStringLiteral("-t"), QStringLiteral("raw"),
                               QStringLiteral("-e"), QStringLiteral("signed-integer"), QStringLiteral("-b"),
                               QStringLiteral("16"), QStringLiteral("-L"), QStringLiteral("-r"),
                               QStringLiteral("16000"), QStringLiteral("-c"), QStringLiteral("1"), raw}),
            0);
        return {wav, QFileInfo(raw).size()};
    }

    // Plays `wav` into the microphone in real time; returns when all of it was written.
    void play(const QString &wav)
    {
        QProcess player;
        player.start(QStringLiteral(ORVANE_SOURCE_DIR "/scripts/test-mic-play"), {wav});
        // Polling replaces QProcess::waitForFinished, which would block this thread's event loop
        // while chunks are still being delivered. A failed assertion here leaves only play, not
        // the calling test.
        ASSERT_TRUE(
            waitUntil([&] { return player.state() == QProcess::NotRunning; }, std::chrono::seconds(30)));
        ASSERT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
    }

    QTemporaryDir dir;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::unique_ptr<AudioRecorderService> service;
    QByteArray captured;
    int chunkCount = 0;
};

// Tests pick a device by id, while the service logs its description; this maps one to the other,
// giving an empty string for an unknown id.
QString labelOf(const QByteArray &id)
{
    for (const QAudioDevice &device : QMediaDevices::audioInputs())
        if (device.id() == id)
            return device.description();
    return {};
}

// Root mean square, a measure of loudness: samples 300 and -400 give sqrt(250000 / 2), about 354.
// Converting to double before multiplying avoids integer overflow, and empty input gives 0 instead
// of dividing by zero.
double rms(const QByteArray &pcm)
{
    const auto *samples = reinterpret_cast<const qint16 *>(pcm.constData());
    const qsizetype count = pcm.size() / 2;
    double sum = 0;
    for (qsizetype i = 0; i < count; ++i)
        sum += double(samples[i]) * samples[i];
    return count ? std::sqrt(sum / double(count)) : 0.0;
}

TEST_F(MicrophoneTest, RecordsWhatIsSpokenAtSixteenKilohertzMono)
{
    const auto [wav, speechBytes]
        = makeSpeech(QStringLiteral("Orvane records this sentence from the microphone."));
    ASSERT_GT(speechBytes, kBytesPerSecond); // more than a second of speech

    ASSERT_EQ(run(service->startRecording(QStringLiteral("pipemic"))), std::nullopt);
    play(wav);
    // The sound server hands over what it still holds within a period or two.
    const qint64 expected = speechBytes + qint64(kPaddingMs) * kBytesPerSecond / 1000;
    // The result is ignored on purpose: a timeout just ends the wait, and the size check below
    // decides.
    waitUntil([&] { return captured.size() >= expected; }, std::chrono::seconds(2));
    run(service->stopRecording());

    // With 96,000 bytes of speech, expected is 121,600 and the margin 12,160 either way. Stereo
    // data or a doubled sample rate would land far outside it.
    EXPECT_NEAR(double(captured.size()), double(expected), 0.10 * double(expected))
        << captured.size() << " bytes captured, " << expected << " played";
    EXPECT_EQ(captured.size() % 2, 0) << "whole 16-bit samples";
    // Size alone would also pass for a silent stream of the right length.
    EXPECT_GT(rms(captured), 300.0) << "the recording is not silence";
    EXPECT_TRUE(logger->entries.contains(
        QStringLiteral("INFO AudioRecorder: starting stream (pcm16bits, 16kHz, mono, device=%1)")
            .arg(labelOf("pipemic"))));
    EXPECT_EQ(logger->entries.filter(QStringLiteral("INFO AudioRecorder: first chunk received (")).size(), 1);
    EXPECT_TRUE(logger->entries.contains(
        QStringLiteral("INFO AudioRecorder: stopping (%1 chunks emitted)").arg(chunkCount)));
}

TEST_F(MicrophoneTest, UnknownDeviceFallsBackToTheDefaultInput)
{
    const auto [wav, speechBytes] = makeSpeech(QStringLiteral("Fallback."));
    ASSERT_EQ(run(service->startRecording(QStringLiteral("no-such-device"))), std::nullopt);
    // The missing device costs one warning, not an error: the start above has already succeeded.
    EXPECT_EQ(
        logger->withLevel("WARN").filter(QStringLiteral("device \"no-such-device\" not found in ")).size(),
        1);
    play(wav);
    waitUntil([&] { return captured.size() >= speechBytes; }, std::chrono::seconds(2));
    run(service->stopRecording());
    // The padding is left out of this bound, so up to 800 ms may be lost without failing.
    EXPECT_GE(captured.size(), speechBytes);
}

TEST_F(MicrophoneTest, ComponentListsTheVirtualMicrophoneAndNamesADeviceItCannotOpen)
{
    QtAudioRecorderComponent component;
    QList<MicDevice> devices;
    // The lambda takes references as parameters and captures nothing, because the lambda object is
    // gone after this statement while the coroutine may still be suspended; captures would dangle.
    auto listing = [](QtAudioRecorderComponent &c, QList<MicDevice> &out) -> QCoro::Task<> {
        out = co_await c.inputDevices();
    }(component, devices);
    ASSERT_TRUE(waitUntil([&] { return !devices.isEmpty(); }));
    EXPECT_TRUE(
        std::any_of(devices.begin(), devices.end(), [](const MicDevice &d) { return d.id == "pipemic"; }));

    std::optional<QString> failure;
    auto starting = [](QtAudioRecorderComponent &c, std::optional<QString> &error) -> QCoro::Task<> {
        // Caught inside the coroutine, since nothing awaits the task and the exception would
        // otherwise never reach the test.
        try {
            // Unlike the service, which falls back to the default input, the component must fail
            // for a device that is not there.
            const RecordConfig config{.device
                                      = MicDevice{QStringLiteral("unplugged"), QStringLiteral("USB Mic")}};
            co_await c.startStream(config);
        } catch (...) {
            error = describeException(std::current_exception());
        }
    }(component, failure);
    // If the stream did start, failure would stay empty and this wait would time out.
    ASSERT_TRUE(waitUntil([&] { return failure.has_value(); }));
    EXPECT_TRUE(
        failure->contains(QStringLiteral("input device \"USB Mic\" (unplugged) is no longer available")))
        << failure->toStdString();
}

} // namespace
} // namespace orvane::test
