// Which recognizer the provider builds: the streaming service when a backend or a key can reach it, the
// offline recognizer when neither is configured, so dictation works with no account.
#include "core/providers/provider_container.h"
#include "services/stt/deepgram_stt_service.h"
#include "services/stt/local/local_stt_service.h"
#include "services/stt/server/speech_server_stt_service.h"
#include "services/stt/stt_service_provider.h"
#include "services/stt/stt_service_switch.h"

#include "fakes/fake_speech_server.h"
#include "support/await_task.h"
#include "support/event_loop.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

TEST(SttServiceProviderChoiceTest, BuildsTheEngineTheConfigurationCallsFor)
{
    struct Case
    {
        const char *backendUrl;
        const char *apiKey;
        bool local;
        const char *name;
    };
    const Case cases[] = {
        {"https://backend.example", "", false, "Deepgram (cloud)"},
        {"", "key", false, "Deepgram (cloud)"},
        {"https://backend.example", "key", false, "Deepgram (cloud)"},
        {"", "", true, "Offline (PocketSphinx, English)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.backendUrl) + " / " + c.apiKey);
        AppConfig config;
        config.backendUrl = QString::fromLatin1(c.backendUrl);
        config.deepgramApiKey = QString::fromLatin1(c.apiKey);
        config.sttUrl = QStringLiteral("wss://127.0.0.1:9");
        const auto logger = std::make_shared<RecordingLogger>();
        ProviderContainer container{
            appConfigProvider.overrideWithValue(std::make_shared<AppConfig>(config)),
            loggerProvider.overrideWithValue(logger),
        };

        const auto service = container.read(sttServiceProvider);
        EXPECT_EQ(dynamic_cast<LocalSttService *>(service.get()) != nullptr, c.local);
        EXPECT_EQ(dynamic_cast<DeepgramSttService *>(service.get()) != nullptr, !c.local);
        EXPECT_EQ(*container.read(sttEngineNameProvider), QString::fromLatin1(c.name));
        EXPECT_EQ(logger->entries,
                  QStringList({"INFO STT: speech recognition engine: " + QString::fromLatin1(c.name)}));
    }
}

TEST(SttEngineChoiceTest, TheUsersChoiceHoldsWhenItCanWorkAndTheEnvironmentKeyOverridesIt)
{
    using E = SttEngine;
    struct Case
    {
        const char *environmentKey;
        const char *workerUrl;
        std::optional<E> choice;
        const char *cloudKey;
        const char *serverUrl;
        E expected;
    };
    const Case cases[] = {
        // Nothing chosen: the build's configuration decides, as it always did.
        {"", "", std::nullopt, "", "", E::local},
        {"", "https://backend.example", std::nullopt, "", "", E::deepgram},
        // The user's choice, each with what it needs.
        {"", "https://backend.example", E::local, "", "", E::local},
        {"", "", E::deepgram, "dg-own", "", E::deepgram},
        {"", "", E::localServer, "", "http://127.0.0.1:8000", E::localServer},
        // A choice that lacks its key or address cannot work: the build's default stays in force.
        {"", "", E::deepgram, "", "", E::local},
        {"", "", E::localServer, "", "", E::local},
        {"", "https://backend.example", E::deepgram, "", "", E::deepgram},
        // The environment's key overrides every choice.
        {"dg-env", "", E::local, "", "", E::deepgram},
        {"dg-env", "", E::localServer, "", "http://127.0.0.1:8000", E::deepgram},
    };
    for (const Case &c : cases) {
        const RecognitionEngineConfig config{.choice = c.choice,
                                             .cloudKey = QString::fromLatin1(c.cloudKey),
                                             .serverUrl = QString::fromLatin1(c.serverUrl)};
        EXPECT_EQ(
            chooseSttEngine(QString::fromLatin1(c.workerUrl), QString::fromLatin1(c.environmentKey), config),
            c.expected)
            << c.environmentKey << " / " << c.workerUrl << " / " << c.cloudKey << " / " << c.serverUrl;
    }
    for (const E engine : {E::local, E::deepgram, E::localServer})
        EXPECT_EQ(sttEngineFromKey(sttEngineKey(engine)), engine);
    EXPECT_EQ(sttEngineFromKey(QStringLiteral("bogus")), std::nullopt);
}

TEST(SttServiceSwitchTest, AChangedEngineServesTheNextDictationAndTheOldOneIsReleased)
{
    fakes::FakeSpeechServer server;
    server.answerText(QStringLiteral("Sent to the server."));
    AppConfig appConfig;
    const auto logger = std::make_shared<RecordingLogger>();
    ProviderContainer container{
        appConfigProvider.overrideWithValue(std::make_shared<AppConfig>(appConfig)),
        loggerProvider.overrideWithValue(logger),
    };
    SttServiceSwitch engines([&container] { return container.read(sttServiceProvider); }, logger);

    // The offline recognizer first, as with nothing set up.
    engines.startStreaming(std::nullopt, QStringLiteral("en"));
    EXPECT_NE(dynamic_cast<LocalSttService *>(container.read(sttServiceProvider).get()), nullptr);
    EXPECT_TRUE(engines.deliversWordsWhileRecording());

    // The user switches to their server while that dictation still runs: it keeps its engine.
    container.set(recognitionEngineConfigProvider,
                  RecognitionEngineConfig{.choice = SttEngine::localServer,
                                          .serverUrl = server.origin(),
                                          .serverModel = QStringLiteral("whisper-1")});
    engines.addAudioData(QByteArray(3200, '\0'));
    ASSERT_EQ(runToEnd(engines.stopStreaming(), std::chrono::seconds(30)), std::nullopt);
    EXPECT_TRUE(server.requests().isEmpty());

    // The next dictation goes to the server.
    const auto stream = engines.startStreaming(std::nullopt, QStringLiteral("en"));
    QStringList finals;
    QObject::connect(stream.get(), &SttResultStream::result, stream.get(),
                     [&finals](const SttResult &result) { finals << result.transcript; });
    EXPECT_FALSE(engines.deliversWordsWhileRecording());
    engines.addAudioData(QByteArray(3200, '\1'));
    ASSERT_EQ(runToEnd(engines.stopStreaming()), std::nullopt);
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(finals, QStringList{QStringLiteral("Sent to the server.")});
    EXPECT_EQ(logger->entries.filter(QStringLiteral("speech recognition engine: Speech server")).size(), 1);
    ASSERT_EQ(runToEnd(engines.dispose()), std::nullopt);
}

// The idle period a tester sets in the environment reaches both offline recognizers: the engine and the
// fallback of the streaming one.
TEST(SttServiceProviderChoiceTest, TheConfiguredIdlePeriodReleasesTheOfflineModel)
{
    AppConfig config;
    config.offlineModelIdleRelease = std::chrono::seconds(1);
    for (const Provider<SttService> *provider : {&sttServiceProvider, &offlineFallbackSttProvider}) {
        SCOPED_TRACE(provider == &sttServiceProvider ? "engine" : "fallback");
        const auto logger = std::make_shared<RecordingLogger>();
        ProviderContainer container{
            appConfigProvider.overrideWithValue(std::make_shared<AppConfig>(config)),
            loggerProvider.overrideWithValue(logger),
        };
        const auto service = container.read(*provider);
        ASSERT_EQ(runToEnd(service->warmUp(std::nullopt, QStringLiteral("en")), std::chrono::seconds(60)),
                  std::nullopt);
        ASSERT_FALSE(logger->entries.filter(QStringLiteral("offline recognizer loaded")).isEmpty());
        EXPECT_TRUE(waitUntil(
            [&] { return !logger->entries.filter(QStringLiteral("released after 1 s idle")).isEmpty(); },
            std::chrono::seconds(10)));
        ASSERT_EQ(runToEnd(service->dispose()), std::nullopt);
    }
}

} // namespace
} // namespace orvane::test
