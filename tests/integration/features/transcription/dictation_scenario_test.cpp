// Two whole dictations through the real parts: speech played into the virtual microphone of
// scripts/with-test-env, the real recorder and streaming recognition client against the fake recognition
// service (interim and final results, and finals that only come after the end of the stream), snippets,
// the language model behind the fake gateway (a cleanup, then a voice command on its result), the paste
// channel to a runner end that records what it is asked, the history and the notes, done and back to idle
// with a warm connection opened for the next dictation.
#include "core/channels/binary_messenger_provider.h"
#include "core/providers/core_providers.h"
#include "fakes/fake_chat_gateway.h"
#include "fakes/fake_stt_server.h"
#include "fakes/runner/recording_paste_runner.h"
#include "features/history/state/history_providers.h"
#include "features/notes/state/notes_providers.h"
#include "features/snippets/state/snippets_providers.h"
#include "features/transcription/state/transcription_providers.h"
#include "support/await_task.h"
#include "support/recording_logger.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

namespace orvane::test {
namespace {

using namespace std::chrono_literals;

class DictationScenarioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("ORVANE_TEST_MIC_FIFO"))
            GTEST_SKIP() << "needs the virtual microphone: run inside scripts/with-test-env";
        sttServer.start();
        auto [appEnd, runnerEnd] = BinaryMessenger::createPair();
        runner = std::make_unique<fakes::RecordingPasteRunner>(runnerEnd);
        runner->frontmostApp = QStringLiteral("Mousepad");
        AppConfig config;
        config.sttUrl = sttServer.origin();
        config.deepgramApiKey = QStringLiteral("dg-test-key");
        config.llmGatewayUrl = gateway.apiRoot();
        config.llmApiKey = QStringLiteral("llm-test-key");
        container = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
            appConfigProvider.overrideWithValue(std::make_shared<AppConfig>(config)),
            appDataDirProvider.overrideWithValue(std::make_shared<QString>(dir.path())),
            documentsDirProvider.overrideWithValue(std::make_shared<QString>(dir.path())),
            loggerProvider.overrideWithValue(logger),
            binaryMessengerProvider.overrideWithValue(appEnd),
        });
        notifier = container->read(transcriptionProvider);
        notifier->onStateChanged(notifier.get(),
                                 [this](const TranscriptionState &previous, const TranscriptionState &next) {
                                     if (next.status != previous.status)
                                         steps << next.status;
                                 });
        // The service answers as soon as it hears audio on a connection, once per connection.
        QObject::connect(&sttServer, &fakes::FakeSttServer::audioReceived, [this](int index) {
            if (answered.contains(index) || script.isEmpty())
                return;
            answered.insert(index);
            for (const QString &message : std::as_const(script))
                sttServer.send(index, message);
        });
    }

    void TearDown() override
    {
        if (container)
            container->dispose();
        spinFor(200ms);
        if (HasFailure())
            std::cerr << "scenario log:\n" << logger->entries.join('\n').toStdString() << std::endl;
    }

    // Speech as a WAV file made with espeak-ng.
    QString makeSpeech(const QString &text, const QString &name)
    {
        const QString wav = dir.filePath(name + QStringLiteral(".wav"));
        EXPECT_EQ(QProcess::execute(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), wav, text}), 0);
        return wav;
    }

    // One dictation: hold to talk, speak `wav` into the microphone, release. The stop returns once the
    // session is back to idle, two seconds after done.
    void dictate(DictationMode mode, const QString &wav)
    {
        ASSERT_EQ(runToEnd(notifier->startRecording(mode)), std::nullopt);
        ASSERT_EQ(notifier->state().status, AppStatus::recording);
        QProcess player;
        player.start(QStringLiteral(ORVANE_SOURCE_DIR "/scripts/test-mic-play"), {wav});
        ASSERT_TRUE(waitUntil([&] { return player.state() == QProcess::NotRunning; }, 30s));
        ASSERT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
        ASSERT_EQ(runToEnd(notifier->stopRecording(), 20s), std::nullopt);
    }

    int warmConnections() const
    {
        return int(logger->entries.count(QStringLiteral("INFO STT: WebSocket pre-connected (warm, direct)")));
    }

    QTemporaryDir dir;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    fakes::FakeSttServer sttServer;
    fakes::FakeChatGateway gateway;
    std::unique_ptr<fakes::RecordingPasteRunner> runner;
    std::unique_ptr<ProviderContainer> container;
    std::shared_ptr<TranscriptionNotifier> notifier;
    QStringList script;
    QSet<int> answered;
    QList<AppStatus> steps;
};

TEST_F(DictationScenarioTest, SpeechIsCleanedUpPastedThenEditedByVoiceAndKeptAsANote)
{
    container->read(snippetsProvider)
        ->addSnippet(QStringLiteral("sign off"), QStringLiteral("Best regards, Ann"));
    const QString first
        = makeSpeech(QStringLiteral("Hello team, um, the build is green. Sign off."), "first");
    const QString second = makeSpeech(QStringLiteral("Make it shorter."), "second");

    // The main screen warms the client up once; the first dictation adopts that connection.
    ASSERT_EQ(runToEnd(notifier->warmUp()), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return warmConnections() == 1; }));

    // First dictation: AI Enhanced, cleaned up by the model, with the last words arriving only after the
    // end of the stream.
    script = {fakes::FakeSttServer::results(QStringLiteral("hello team"), false),
              fakes::FakeSttServer::results(QStringLiteral("hello team um the build is green"), true)};
    sttServer.setFinalMessages({fakes::FakeSttServer::results(QStringLiteral("sign off"), true)});
    gateway.completions().enqueue(fakes::FakeChatCompletionRoute::answer(
        QStringLiteral("Hello team, the build is green. Best regards, Ann")));
    dictate(DictationMode::aiEnhanced, first);

    // The warm connection was adopted; a new one is opened once the session is idle again.
    ASSERT_TRUE(waitUntil([&] { return sttServer.connectionCount() == 2; }, 4s));
    EXPECT_GT(sttServer.connection(0).audio.size(), 32000) << "over a second of speech reached the service";
    EXPECT_TRUE(sttServer.connection(0).closeStreamReceived);
    EXPECT_TRUE(sttServer.connection(1).audio.isEmpty());
    const TranscriptionState afterFirst = notifier->state();
    EXPECT_EQ(afterFirst.status, AppStatus::idle);
    EXPECT_EQ(afterFirst.rawText, QStringLiteral("hello team um the build is green Best regards, Ann"));
    EXPECT_EQ(afterFirst.finalText, QStringLiteral("Hello team, the build is green. Best regards, Ann"));
    EXPECT_TRUE(afterFirst.wasPasted);
    EXPECT_TRUE(afterFirst.wasAiCleaned);
    EXPECT_EQ(runner->pastedTexts, QStringList{afterFirst.finalText});
    EXPECT_EQ(
        runner->statuses(),
        (QStringList{"● AI Enhanced  (Mousepad)", "⏳ Processing...", "✨ Cleaning up...", "✅ Cleaned up"}));
    ASSERT_EQ(gateway.completions().requests().size(), 1);
    EXPECT_TRUE(gateway.completions().requests()[0].body.contains(
        "hello team um the build is green Best regards, Ann"));

    // The client has its warm connection (the server sees it a moment before the client does).
    ASSERT_TRUE(waitUntil([&] { return warmConnections() == 2; }, 4s));

    // Second dictation: a voice command on the first one's text; the paste fails, so it goes to a note.
    runner->pasteResult = false;
    script = {fakes::FakeSttServer::results(QStringLiteral("make it shorter"), true)};
    sttServer.setFinalMessages({});
    gateway.completions().enqueue(
        fakes::FakeChatCompletionRoute::answer(QStringLiteral("Build is green. Ann")));
    dictate(DictationMode::aiEnhanced, second);

    ASSERT_TRUE(waitUntil([&] { return sttServer.connectionCount() == 3; }, 4s));
    EXPECT_GT(sttServer.connection(1).audio.size(), 16000) << "the second warm connection was adopted";
    const TranscriptionState afterSecond = notifier->state();
    EXPECT_EQ(afterSecond.status, AppStatus::idle);
    EXPECT_EQ(afterSecond.rawText, afterFirst.finalText);
    EXPECT_EQ(afterSecond.finalText, QStringLiteral("Build is green. Ann"));
    EXPECT_FALSE(afterSecond.wasPasted);
    EXPECT_TRUE(afterSecond.savedAsNote);
    EXPECT_TRUE(runner->statuses().contains(QStringLiteral("🎯 Applying command...")));
    ASSERT_EQ(gateway.completions().requests().size(), 2);
    EXPECT_TRUE(gateway.completions().requests()[1].body.contains("make it shorter"));

    const auto notes = container->read(notesProvider)->state().notes;
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0].content, QStringLiteral("Build is green. Ann"));
    const auto records = container->read(historyProvider)->state().records;
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].rawText, afterFirst.finalText);
    EXPECT_EQ(records[0].polishedText, QStringLiteral("Build is green. Ann"));
    EXPECT_EQ(records[1].polishedText, afterFirst.finalText);
    EXPECT_EQ(records[1].appContext, QStringLiteral("Mousepad"));

    EXPECT_EQ(
        steps,
        (QList<AppStatus>{AppStatus::recording, AppStatus::processing, AppStatus::done, AppStatus::idle,
                          AppStatus::recording, AppStatus::processing, AppStatus::done, AppStatus::idle}));
}

} // namespace
} // namespace orvane::test
