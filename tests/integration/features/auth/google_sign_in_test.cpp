#include "auth_fixture.h"

#include "features/auth/data/browser_google_sign_in.h"
#include "services/auth/google_oauth_config.h"

#include <QElapsedTimer>
#include <QUrlQuery>

namespace orvane {
namespace {

using test::awaitTask;

class GoogleSignInTest : public test::AuthFixture
{
protected:
    std::shared_ptr<AuthNotifier> startApp(std::vector<ProviderOverride> extra = {})
    {
        std::vector<ProviderOverride> all = overrides();
        all.insert(all.end(), extra.begin(), extra.end());
        container = std::make_unique<ProviderContainer>(std::move(all));
        return container->read(authNotifierProvider);
    }

    std::unique_ptr<ProviderContainer> container;
};

TEST_F(GoogleSignInTest, TheBrowserFlowUsesPkceAndExchangesTheIdTokenAtTheBackend)
{
    const auto notifier = startApp();
    ASSERT_TRUE(notifier->isGoogleSignInAvailable());
    EXPECT_FALSE(notifier->isAppleSignInAvailable());
    QList<AuthState> states;
    notifier->onStateChanged(notifier.get(),
                             [&](const AuthState &, const AuthState &next) { states << next; });

    awaitTask(notifier->signInWithGoogle());

    ASSERT_EQ(states.size(), 2);
    EXPECT_EQ(states.at(0).status, AuthStatus::loading);
    EXPECT_EQ(states.at(0).pendingProvider, AuthProvider::google);
    EXPECT_EQ(states.at(1).status, AuthStatus::authenticated);
    EXPECT_EQ(states.at(1).user->email, "ada@example.org");
    EXPECT_EQ(reporter->userId, "user-42");

    const QUrlQuery asked(browser.lastOpened());
    EXPECT_EQ(asked.queryItemValue("code_challenge_method"), "S256");
    EXPECT_EQ(asked.queryItemValue("scope", QUrl::FullyDecoded), "openid email profile");
    EXPECT_GE(google.lastVerifier().size(), 43);
    EXPECT_EQ(google.tokenExchanges(), 1) << google.lastRefusal().toStdString();
    EXPECT_EQ(browser.loopbackStatus(), 200);
    EXPECT_TRUE(browser.loopbackPage().contains("You can close this window"));

    const auto login = backendHttp.requestsTo("/auth/login");
    ASSERT_EQ(login.size(), 1);
    EXPECT_EQ(login.first().body, R"({"provider":"google","idToken":"google-id-token"})");
    EXPECT_EQ(keyring("orvane_access_token"), "access-1");
}

TEST_F(GoogleSignInTest, EveryFailedSignInEndsUnauthenticatedWithItsMessage)
{
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        QString technicalMessageStart;
    };
    const Case cases[] = {
        {"a redirect with another state", [this] { google.setRedirectState("forged-state"); },
         "Google sign-in failed: std::runtime_error: the browser's answer did not belong to this sign-in"},
        {"the user denies access", [this] { google.setDenied(true); },
         "Google sign-in failed: std::runtime_error: Google refused the sign-in: access_denied"},
        {"no ID token from Google", [this] { google.setIdToken(""); }, "Google sign-in returned no ID token"},
        {"the login answers 201",
         [this] {
             backend.setLoginAnswer(fakes::ScriptedResponse::json(fakes::FakeAuthBackend::userJson(), 201));
         },
         "Login API returned 201"},
        {"the login is refused",
         [this] { backend.setLoginAnswer(fakes::ScriptedResponse::json(R"({"error":"unknown app"})", 403)); },
         "Token exchange failed: unknown app"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        google.setRedirectState({});
        google.setDenied(false);
        google.setIdToken("google-id-token");
        backend.setLoginAnswer(std::nullopt);
        reporter->reports.clear();
        c.arrange();
        const auto notifier = startApp();

        awaitTask(notifier->signInWithGoogle());

        EXPECT_EQ(notifier->state().status, AuthStatus::unauthenticated);
        EXPECT_EQ(notifier->state().errorMessage, "Sign-in failed. Please try again.");
        ASSERT_EQ(reporter->reports.size(), 1);
        EXPECT_EQ(reporter->reports.first().context.value("action"), "signInWithGoogle");
        EXPECT_EQ(reporter->reports.first().context.value("errorType"), "AuthError");
        EXPECT_TRUE(reporter->reports.first()
                        .context.value("errorMessage")
                        .toString()
                        .startsWith(c.technicalMessageStart))
            << reporter->reports.first().context.value("errorMessage").toString().toStdString();
        EXPECT_EQ(keyring("orvane_access_token"), std::nullopt);
    }
}

TEST_F(GoogleSignInTest, AUserWhoNeverComesBackIsTimedOutAndACancelEndsTheWaitAtOnce)
{
    const auto idleBrowser = [this](std::chrono::milliseconds wait) {
        return googleIdentityProvider.overrideWith(
            [this, wait](ProviderRef &) -> std::shared_ptr<GoogleIdentity> {
                return std::make_shared<BrowserGoogleSignIn>(GoogleOAuthConfig::fromEnvironment(),
                                                             browser.idleOpener(), wait);
            });
    };

    const auto timedOut = startApp({idleBrowser(std::chrono::milliseconds(300))});
    awaitTask(timedOut->signInWithGoogle());
    EXPECT_EQ(timedOut->state().errorMessage, "Sign-in failed. Please try again.");
    EXPECT_TRUE(reporter->reports.last()
                    .context.value("errorMessage")
                    .toString()
                    .contains("no answer from the browser"));

    const auto cancelled = startApp({idleBrowser(std::chrono::minutes(5))});
    auto signIn = cancelled->signInWithGoogle();
    ASSERT_TRUE(test::waitUntil([&] { return cancelled->isBusy(); }));
    QElapsedTimer timer;
    timer.start();
    cancelled->cancelSignIn();
    awaitTask(std::move(signIn), std::chrono::seconds(2));
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(cancelled->state().status, AuthStatus::unauthenticated);
    EXPECT_EQ(cancelled->state().errorMessage, "Sign-in failed. Please try again.");
    EXPECT_TRUE(reporter->reports.last().context.value("errorMessage").toString().contains("cancelled"));
}

TEST_F(GoogleSignInTest, NoGoogleClientMeansNoGoogleSignInAndAppleIsNotOnLinux)
{
    qputenv("ORVANE_GOOGLE_CLIENT_ID", "");
    const auto notifier = startApp();
    EXPECT_FALSE(notifier->isGoogleSignInAvailable());

    awaitTask(notifier->signInWithApple());
    EXPECT_EQ(notifier->state().errorMessage, "Sign-in failed. Please try again.");
    EXPECT_EQ(reporter->reports.last().context.value("action"), "signInWithApple");
    EXPECT_TRUE(
        reporter->reports.last().context.value("errorMessage").toString().contains("not available on Linux"));
    EXPECT_EQ(browser.opened(), 0);
}

} // namespace
} // namespace orvane
