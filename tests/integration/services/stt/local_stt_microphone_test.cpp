// Offline dictation end to end on a real sound server: a sentence spoken by flite is played into the
// PulseAudio virtual microphone of scripts/with-test-env (scripts/test-mic-play), recorded through Qt
// Multimedia, and recognised by the offline recognizer through the SttService interface.
#include "services/audio/audio_recorder_service.h"
#include "services/audio/qt_audio_recorder_component.h"
#include "services/stt/local/local_stt_service.h"
#include "support/await_task.h"
#include "support/event_loop.h"
#include "support/recording_logger.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

namespace orvane::test {
namespace {

using namespace std::chrono_literals;

// The steps follow the path of the sound: the recognizer is warm, its stream is connected and the
// recorder is running before the sentence is played, and the shutdown then goes from the recorder
// to the recognizer.
TEST(LocalSttMicrophoneTest, DictationFromTheMicrophoneGivesGuessesThenTheSpokenWords)
{
    if (qEnvironmentVariableIsEmpty("ORVANE_TEST_MIC_FIFO"))
        GTEST_SKIP() << "needs the virtual microphone: run inside scripts/with-test-env";
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("speech.wav"));
    // QProcess::execute gives a negative number when the program cannot be started, so comparing
    // with 0 also catches a machine without flite.
    ASSERT_EQ(QProcess::execute(QStringLiteral("flite"),
                                {QStringLiteral("-voice"), QStringLiteral("rms"), QStringLiteral("-t"),
                                 QStringLiteral("Let me know if you have any questions about the budget."),
                                 QStringLiteral("-o"), wav}),
              0);

    const auto logger = std::make_shared<RecordingLogger>();
    AudioRecorderService recorder(std::make_unique<QtAudioRecorderComponent>(), logger);
    LocalSttService recognizer(LocalSttService::Options{.logger = logger});
    // Warming up gets 60 s instead of runToEnd's usual 10 s. A std::nullopt result means the task
    // neither threw nor ran out of time.
    ASSERT_EQ(runToEnd(recognizer.warmUp(std::nullopt, QStringLiteral("en")), 60s), std::nullopt);

    QList<SttResult> results;
    bool done = false;
    const auto stream = recognizer.startStreaming(std::nullopt, QStringLiteral("en"));
    QObject::connect(stream.get(), &SttResultStream::result, [&](const SttResult &r) { results << r; });
    QObject::connect(stream.get(), &SttResultStream::done, [&] { done = true; });
    QObject::connect(recorder.audioStream(), &AudioChunkStream::chunk, stream.get(),
                     [&](const QByteArray &chunk) { recognizer.addAudioData(chunk); });
    // Recording starts before the player does, so the first words of the sentence are not lost.
    ASSERT_EQ(runToEnd(recorder.startRecording(QStringLiteral("pipemic"))), std::nullopt);

    QProcess player;
    player.start(QStringLiteral(ORVANE_SOURCE_DIR "/scripts/test-mic-play"), {wav});
    // Waiting by turning the event loop, not by blocking on the process, lets the chunk connection
    // above feed the recognizer while the sentence plays.
    ASSERT_TRUE(waitUntil([&] { return player.state() == QProcess::NotRunning; }, 30s));
    ASSERT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
    spinFor(300ms); // what the sound server still holds
    // The recorder stops first, so that no chunk is handed to the recognizer after its stream has
    // been closed.
    runToEnd(recorder.stopRecording());
    ASSERT_EQ(runToEnd(recognizer.stopStreaming(), 10s), std::nullopt);
    EXPECT_TRUE(done);

    QStringList finals;
    // Index of the first final result, -1 while there is none. Two guesses and then a final give
    // 2; a final with nothing before it gives 0, which fails the check below, as -1 does.
    qsizetype firstFinal = -1;
    for (qsizetype i = 0; i < results.size(); ++i) {
        if (!results[i].isFinal)
            continue;
        finals << results[i].transcript;
        if (firstFinal < 0)
            firstFinal = i;
    }
    // The recognizer may split the sentence over several finals, so the words are looked for in
    // all of them joined.
    const QString text = finals.join(' ');
    for (const char *word : {"know", "questions", "budget"})
        EXPECT_TRUE(text.contains(QLatin1String(word), Qt::CaseInsensitive))
            << word << " in " << text.toStdString();
    EXPECT_GT(firstFinal, 0) << "interim results come before the first final";

    runToEnd(recognizer.dispose());
    runToEnd(recorder.dispose());
    if (::testing::Test::HasFailure())
        std::cerr << "log:\n" << logger->entries.join('\n').toStdString() << std::endl;
}

} // namespace
} // namespace orvane::test
