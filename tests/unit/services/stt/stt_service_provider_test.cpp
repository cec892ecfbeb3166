// The provider wires the client to the configuration: the recognition host from ORVANE_STT_URL, the key,
// the worker origin and the account's token getter.
#include "stt_test_fixture.h"

#include "core/providers/provider_container.h"
#include "services/stt/stt_service_provider.h"

namespace orvane::test {
namespace {

class SttServiceProviderTest : public SttFixture
{
};

TEST_F(SttServiceProviderTest, BuildsTheStreamingClientFromTheConfiguration)
{
    AppConfig config;
    config.sttUrl = stt.origin();
    config.deepgramApiKey = kApiKey;
    ProviderContainer container{
        appConfigProvider.overrideWithValue(std::make_shared<AppConfig>(config)),
        loggerProvider.overrideWithValue(logger),
    };
    const auto client = container.read(sttServiceProvider);
    ASSERT_NE(dynamic_cast<DeepgramSttService *>(client.get()), nullptr);

    const auto stream = client->startStreaming(std::nullopt, QStringLiteral("en"));
    ASSERT_TRUE(waitForConnections(1));
    EXPECT_EQ(stt.connection(0).request.protocols(), QStringList({QStringLiteral("token"), kApiKey}));
    run(client->dispose());
}

} // namespace
} // namespace orvane::test
