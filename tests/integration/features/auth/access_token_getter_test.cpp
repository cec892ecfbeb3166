#include "auth_fixture.h"

#include "fakes/fake_chat_completion_route.h"
#include "fakes/fake_stt_server.h"
#include "fakes/fake_stt_token_route.h"
#include "services/llm/llm_providers.h"
#include "services/stt/stt_token_client.h"

namespace orvane {
namespace {

using test::awaitTask;

// The recognition and language-model clients ask the account for its token at each request.
class AccessTokenGetterTest : public test::AuthFixture
{
protected:
    AccessTokenGetterTest() { stt.start(); }

    QByteArray tokenRequestBearer()
    {
        SttTokenClient client(backendHttp.origin(), *container.read(accessTokenGetterProvider),
                              std::make_shared<test::RecordingLogger>(), std::chrono::seconds(3));
        awaitTask(client.fetch(QSslConfiguration::defaultConfiguration()));
        return backendHttp.requestsTo("/stt-token").last().header("authorization");
    }
    QByteArray polishBearer()
    {
        awaitTask(
            container.read(llmServiceProvider)->executeCommand(std::nullopt, "shorten it", "a long text"));
        return polish.requests().last().header("authorization");
    }

    fakes::FakeSttServer stt;
    fakes::FakeSttTokenRoute tokens{backendHttp, stt};
    fakes::FakeChatCompletionRoute polish{backendHttp, fakes::kWorkerPolishPath};
    ProviderContainer container{overrides()};
};

TEST_F(AccessTokenGetterTest, BothClientsSendTheStoredUnexpiredTokenAndNoneOtherwise)
{
    EXPECT_EQ(tokenRequestBearer(), QByteArray());
    EXPECT_EQ(polishBearer(), QByteArray());

    awaitTask(container.read(authNotifierProvider)->signInWithGoogle());
    EXPECT_EQ(tokenRequestBearer(), "Bearer access-1");
    EXPECT_EQ(polishBearer(), "Bearer access-1");

    ASSERT_TRUE(test::keyringStore(service, "orvane_token_expires_at", "1000"));
    EXPECT_EQ(tokenRequestBearer(), QByteArray());
    EXPECT_EQ(polishBearer(), QByteArray());
}

// A redirect from the backend would carry the bearer token to whatever host it names: the request for a
// recognition token follows none.
TEST_F(AccessTokenGetterTest, TheTokenRequestFollowsNoRedirectToAnotherHost)
{
    awaitTask(container.read(authNotifierProvider)->signInWithGoogle());
    fakes::FakeHttpServer elsewhere;
    elsewhere.start();
    elsewhere.respondWith(QStringLiteral("/stt-token"), fakes::ScriptedResponse::json(R"({"token":"t"})"));
    backendHttp.respondWith(
        QStringLiteral("/stt-token"),
        {.status = 302,
         .headers = {{"Location", (elsewhere.origin() + QStringLiteral("/stt-token")).toUtf8()}}});

    SttTokenClient client(backendHttp.origin(), *container.read(accessTokenGetterProvider),
                          std::make_shared<test::RecordingLogger>(), std::chrono::seconds(3));
    EXPECT_FALSE(awaitTask(client.fetch(QSslConfiguration::defaultConfiguration())).has_value());
    EXPECT_EQ(backendHttp.requestsTo(QStringLiteral("/stt-token")).size(), 1);
    EXPECT_TRUE(elsewhere.requests().isEmpty());
}

} // namespace
} // namespace orvane
