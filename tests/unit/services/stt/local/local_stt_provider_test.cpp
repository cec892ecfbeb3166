// Which recognizer the provider builds: the streaming service when a backend or a key can reach it, the
// offline recognizer when neither is configured, so dictation works with no account.
#include "core/providers/provider_container.h"
#include "services/stt/deepgram_stt_service.h"
#include "services/stt/local/local_stt_service.h"
#include "services/stt/stt_service_provider.h"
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

} // namespace
} // namespace orvane::test
