#include "auth_fixture.h"

#include "core/network/http_client_error.h"

namespace orvane {
namespace {

using test::awaitTask;

class AuthInterceptorTest : public test::AuthFixture
{
protected:
    AuthInterceptorTest()
    {
        // Sign in once through the real flow; the interceptor is installed with the notifier.
        notifier = container.read(authNotifierProvider);
        awaitTask(notifier->signInWithGoogle());
        EXPECT_EQ(notifier->state().status, AuthStatus::authenticated);
        client = container.read(httpClientProvider);
    }

    HttpRequest backendGet(const char *path) const
    {
        return {.method = "GET", .url = QUrl(backendHttp.origin() + QLatin1String(path))};
    }
    int refreshes() const { return backendHttp.requestsTo("/auth/refresh").size(); }

    ProviderContainer container{overrides()};
    std::shared_ptr<AuthNotifier> notifier;
    std::shared_ptr<HttpClient> client;
};

TEST_F(AuthInterceptorTest, BackendRequestsCarryTheStoredTokenButTheLoginDoesNot)
{
    EXPECT_EQ(awaitTask(client->send(backendGet("/me"))).status, 200);
    EXPECT_EQ(backendHttp.requestsTo("/me").first().header("authorization"), "Bearer access-1");
    EXPECT_EQ(backendHttp.requestsTo("/auth/login").first().header("authorization"), QByteArray());
}

TEST_F(AuthInterceptorTest, TwoConcurrent401sLeadToOneRefreshAndBothAreRetriedWithTheNewToken)
{
    backend.revokeCurrentToken();
    auto first = client->send(backendGet("/me"));
    auto second = client->send(backendGet("/me"));

    EXPECT_EQ(awaitTask(std::move(first)).status, 200);
    EXPECT_EQ(awaitTask(std::move(second)).status, 200);
    EXPECT_EQ(refreshes(), 1);
    const auto meRequests = backendHttp.requestsTo("/me");
    ASSERT_EQ(meRequests.size(), 4);
    EXPECT_EQ(meRequests.at(2).header("authorization"), "Bearer access-2");
    EXPECT_EQ(meRequests.at(3).header("authorization"), "Bearer access-2");
    EXPECT_EQ(keyring("orvane_access_token"), "access-2");
    EXPECT_EQ(notifier->state().status, AuthStatus::authenticated);
}

TEST_F(AuthInterceptorTest, FailuresTheInterceptorLeavesAlone)
{
    fakes::FakeHttpServer otherHost;
    otherHost.start();
    otherHost.respondWith("/me", fakes::ScriptedResponse::json(R"({"error":"nope"})", 401));
    backendHttp.respondWith("/auth/other", fakes::ScriptedResponse::json("{}", 401));
    backendHttp.respondWith("/broken", fakes::ScriptedResponse::json("{}", 500));
    backend.setLogoutAnswer(fakes::ScriptedResponse::json("{}", 401));
    struct Case
    {
        const char *name;
        HttpRequest request;
        int status;
    };
    const Case cases[] = {
        {"401 on /auth/logout", {.method = "POST", .url = QUrl(backendHttp.origin() + "/auth/logout")}, 401},
        {"401 elsewhere under /auth/", backendGet("/auth/other"), 401},
        {"401 from another host", {.method = "GET", .url = QUrl(otherHost.origin() + "/me")}, 401},
        {"500 from the backend", backendGet("/broken"), 500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            awaitTask(client->send(c.request));
            ADD_FAILURE() << "the request did not fail";
        } catch (const HttpClientError &failure) {
            ASSERT_TRUE(failure.response());
            EXPECT_EQ(failure.response()->status, c.status);
        }
    }
    EXPECT_EQ(refreshes(), 0);
    // Another host never gets the backend's token.
    EXPECT_EQ(otherHost.requests().first().header("authorization"), QByteArray());
    EXPECT_EQ(notifier->state().status, AuthStatus::authenticated);
}

TEST_F(AuthInterceptorTest, AFailedRefreshAfter401EndsTheSession)
{
    backend.revokeCurrentToken();
    backend.setRefreshAnswer(fakes::ScriptedResponse::json(R"({"error":"revoked"})", 401));

    EXPECT_THROW(awaitTask(client->send(backendGet("/me"))), HttpClientError);
    EXPECT_EQ(refreshes(), 1);
    EXPECT_TRUE(
        waitForState(*notifier, [](const AuthState &s) { return s.status == AuthStatus::unauthenticated; }));
    EXPECT_TRUE(test::waitUntil([&] { return !keyring("orvane_access_token"); }));
    EXPECT_EQ(reporter->userId, QString());
}

} // namespace
} // namespace orvane
