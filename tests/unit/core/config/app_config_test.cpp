#include "core/config/app_config.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(AppConfigTest, EnvironmentOverridesTheBuildConstants)
{
    const AppConfig defaults = AppConfig::fromEnvironment(QProcessEnvironment());
    EXPECT_EQ(defaults.version, "1.0.1");
    EXPECT_EQ(defaults.sttUrl, "wss://api.deepgram.com");
    EXPECT_EQ(defaults.llmGatewayUrl, "https://openrouter.ai/api");
    EXPECT_TRUE(defaults.deepgramApiKey.isEmpty());
    EXPECT_TRUE(defaults.llmApiKey.isEmpty());

    QProcessEnvironment environment;
    environment.insert("ORVANE_BACKEND_URL", "http://127.0.0.1:8080/"); // a trailing slash would double up
    environment.insert("ORVANE_STT_URL", " ws://127.0.0.1:9000 ");
    environment.insert("ORVANE_LLM_GATEWAY_URL", "http://127.0.0.1:9001/api//");
    environment.insert("ORVANE_DEEPGRAM_API_KEY", "dg-key");
    const AppConfig overridden = AppConfig::fromEnvironment(environment);
    EXPECT_EQ(overridden.backendUrl, "http://127.0.0.1:8080");
    EXPECT_EQ(overridden.sttUrl, "ws://127.0.0.1:9000");
    EXPECT_EQ(overridden.llmGatewayUrl, "http://127.0.0.1:9001/api");
    EXPECT_EQ(overridden.deepgramApiKey, "dg-key");
}

// Only a positive whole number of seconds shortens the offline model's idle period; anything else leaves
// the recognizer's own ten minutes, so a typo never releases the model after every dictation.
TEST(AppConfigTest, OfflineModelIdlePeriodTakesOnlyPositiveWholeSeconds)
{
    const struct
    {
        const char *value;
        std::optional<std::chrono::seconds> expected;
    } cases[] = {
        {"5", std::chrono::seconds(5)},
        {" 90 ", std::chrono::seconds(90)},
        {"", std::nullopt},
        {"0", std::nullopt},
        {"-3", std::nullopt},
        {"1.5", std::nullopt},
        {"soon", std::nullopt},
    };
    for (const auto &[value, expected] : cases) {
        QProcessEnvironment environment;
        environment.insert("ORVANE_OFFLINE_MODEL_IDLE_SECONDS", value);
        EXPECT_EQ(AppConfig::fromEnvironment(environment).offlineModelIdleRelease, expected) << value;
    }
    EXPECT_FALSE(AppConfig::fromEnvironment(QProcessEnvironment()).offlineModelIdleRelease);
}

} // namespace
} // namespace orvane
