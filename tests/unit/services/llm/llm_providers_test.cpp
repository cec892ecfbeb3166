/*
 * Checks which LLM service the provider container builds from a worker address and an API key, and
 * where its requests then go. The fixture replaces the container's inputs with fixed values and
 * points the gateway address at a local fake server. A test builds a container from those
 * overrides, reads the service, and either checks its type or runs one command and inspects the
 * requests the fake servers recorded.
 */
#include "services/llm/claude_haiku_llm_service.h"
#include "services/llm/llm_providers.h"
#include "services/llm/no_op_llm_service.h"

#include "core/config/build_config.h"
#include "core/providers/core_providers.h"
#include "fakes/fake_chat_gateway.h"
#include "llm_test_support.h"
#include "support/await_task.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using fakes::FakeChatCompletionRoute;

class LlmProvidersTest : public ::testing::Test
{
protected:
    std::vector<ProviderOverride> overrides(const QString &workerUrl, const QString &apiKey)
    {
        // Built from an empty environment, so variables set on the machine running the tests
        // cannot change the outcome.
        AppConfig config = AppConfig::fromEnvironment(QProcessEnvironment());
        config.llmGatewayUrl = gateway.apiRoot();
        return {
            workerUrlProvider.overrideWithValue(std::make_shared<QString>(workerUrl)),
            llmApiKeyProvider.overrideWithValue(std::make_shared<QString>(apiKey)),
            loggerProvider.overrideWithValue(logger),
            appConfigProvider.overrideWithValue(std::make_shared<AppConfig>(config)),
            accessTokenGetterProvider.overrideWithValue(std::make_shared<AccessTokenGetter>(
                []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("account-token"); })),
        };
    }

    // Lives in the fixture and so outlasts the containers, which are locals of the test bodies.
    fakes::FakeChatGateway gateway;
    std::shared_ptr<test::RecordingLogger> logger = std::make_shared<test::RecordingLogger>();
};

TEST_F(LlmProvidersTest, NothingConfiguredGivesTheNoOpService)
{
    ProviderContainer container(overrides("", ""));
    // The cast gives null for a service of another type, so this checks the concrete class.
    EXPECT_NE(std::dynamic_pointer_cast<NoOpLlmService>(container.read(llmServiceProvider)), nullptr);
}

TEST_F(LlmProvidersTest, WorkerAddressGivesTheWorkerPathWithTheAccountToken)
{
    fakes::FakeHttpServer worker;
    worker.start();
    FakeChatCompletionRoute polish(worker, fakes::kWorkerPolishPath);
    // The key is set as well, to show that the worker wins: the header below carries the account
    // token, and the gateway sees no request.
    ProviderContainer container(overrides(worker.origin(), "sk-also-set"));

    const auto llm = container.read(llmServiceProvider);
    EXPECT_EQ(test::awaitTask(llm->executeCommand(std::nullopt, "shorten it", "a long text")).text, "ok");
    ASSERT_EQ(polish.requests().size(), 1);
    EXPECT_EQ(polish.requests().first().header("authorization"), "Bearer account-token");
    EXPECT_TRUE(gateway.server().requests().isEmpty());
}

TEST_F(LlmProvidersTest, KeyWithoutWorkerGoesToTheConfiguredGatewayWithTheProductAddress)
{
    ProviderContainer container(overrides("", "sk-gateway"));

    const auto llm = container.read(llmServiceProvider);
    EXPECT_EQ(test::awaitTask(llm->executeCommand(std::nullopt, "shorten it", "a long text")).text, "ok");
    ASSERT_EQ(gateway.completions().requests().size(), 1);
    const fakes::RecordedRequest request = gateway.completions().requests().first();
    EXPECT_EQ(request.header("authorization"), "Bearer sk-gateway");
    EXPECT_EQ(request.header("http-referer"), QByteArray(build::kWebsiteUrl));
    // Guards the check above: with an empty constant, a request lacking the header could pass it.
    EXPECT_FALSE(QByteArray(build::kWebsiteUrl).isEmpty());
}

} // namespace
} // namespace orvane
