#include "auth_fixture.h"

#include <QDirIterator>
#include <QFile>

namespace orvane {
namespace {

using test::awaitTask;

class AuthSessionTest : public test::AuthFixture
{
protected:
    std::shared_ptr<AuthNotifier> startApp()
    {
        if (container)
            container->dispose();
        container = std::make_unique<ProviderContainer>(overrides());
        return container->read(authNotifierProvider);
    }
    void storeSession(const QString &token, qint64 expiresAtMs, const QString &user)
    {
        ASSERT_TRUE(test::keyringStore(service, "orvane_access_token", token));
        ASSERT_TRUE(test::keyringStore(service, "orvane_token_expires_at", QString::number(expiresAtMs)));
        ASSERT_TRUE(test::keyringStore(service, "orvane_user", user));
    }
    static qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }
    int refreshes() const { return backendHttp.requestsTo("/auth/refresh").size(); }

    // Every file the app wrote in its data folder (the log, the preference store), as bytes.
    QByteArray everythingWritten() const
    {
        QByteArray all;
        QDirIterator files(dataDir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                all += file.readAll();
        }
        return all;
    }

    std::unique_ptr<ProviderContainer> container;
};

TEST_F(AuthSessionTest, SignInRestartRefreshOn401AndSignOutLeaveNoSecretBehind)
{
    auto notifier = startApp();
    awaitTask(notifier->signInWithGoogle());
    ASSERT_EQ(notifier->state().status, AuthStatus::authenticated);
    EXPECT_EQ(keyring("orvane_access_token"), "access-1");
    const QString code = google.lastCode();
    const QString verifier = google.lastVerifier();

    // Restart: the stored session is restored at once, then refreshed silently.
    notifier = startApp();
    ASSERT_TRUE(
        waitForState(*notifier, [](const AuthState &s) { return s.status == AuthStatus::authenticated; }));
    EXPECT_EQ(notifier->state().user->id, "user-42");
    ASSERT_TRUE(test::waitUntil([&] { return keyring("orvane_access_token") == "access-2"; }));
    EXPECT_EQ(backendHttp.requestsTo("/auth/refresh").first().header("authorization"), "Bearer access-1");

    // The backend stops accepting the token: one refresh, and the request succeeds.
    backend.revokeCurrentToken();
    const HttpRequest me{.method = "GET", .url = QUrl(backendHttp.origin() + "/me")};
    EXPECT_EQ(awaitTask(container->read(httpClientProvider)->send(me)).status, 200);
    EXPECT_EQ(refreshes(), 2);
    EXPECT_EQ(keyring("orvane_access_token"), "access-3");

    awaitTask(notifier->signOut());
    EXPECT_EQ(notifier->state(), AuthState{});
    EXPECT_EQ(backendHttp.requestsTo("/auth/logout").first().header("authorization"), "Bearer access-3");
    EXPECT_EQ(keyring("orvane_access_token"), std::nullopt);
    EXPECT_EQ(keyring("orvane_user"), std::nullopt);
    EXPECT_EQ(keyring("orvane_token_expires_at"), std::nullopt);
    EXPECT_EQ(reporter->userId, QString());

    container->dispose();
    const QByteArray written = everythingWritten();
    EXPECT_TRUE(written.contains("User signed out")) << "the log was not found";
    for (const QString &secret :
         {QStringLiteral("access-1"), QStringLiteral("access-2"), QStringLiteral("access-3"),
          QStringLiteral("google-id-token"), code, verifier}) {
        ASSERT_FALSE(secret.isEmpty());
        EXPECT_FALSE(written.contains(secret.toUtf8())) << secret.toStdString() << " was written to disk";
    }
}

TEST_F(AuthSessionTest, StartUpRestoresWhatTheStoredSessionAllows)
{
    const QString user = QString::fromUtf8(fakes::FakeAuthBackend::userJson());
    struct Case
    {
        const char *name;
        qint64 expiresAtMs;
        QString storedUser;
        bool refreshWorks;
        // The log line that shows the start-up work is done (empty: nothing to wait for).
        QString settledWhen;
        AuthStatus expected;
        bool itemsKept;
    };
    const Case cases[] = {
        {"valid, refresh fails: the session stays", nowMs() + 600'000, user, false,
         "WARN Silent token refresh failed: ", AuthStatus::authenticated, true},
        {"expired, refreshed", nowMs() - 1000, user, true,
         "INFO Session restored via refresh for user=user-42", AuthStatus::authenticated, true},
        {"expired, refresh fails: everything goes", nowMs() - 1000, user, false,
         "INFO Stored session could not be refreshed: ", AuthStatus::unauthenticated, false},
        {"user item not JSON: nothing restored", nowMs() + 600'000, "{oops", true, "",
         AuthStatus::unauthenticated, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        backend.setRefreshAnswer(c.refreshWorks ? std::nullopt
                                                : std::optional(fakes::ScriptedResponse::json("{}", 500)));
        // A token the backend issued in an earlier run.
        backend.revokeCurrentToken();
        backend.rememberIssued("earlier-token");
        storeSession("earlier-token", c.expiresAtMs, c.storedUser);
        const int before = refreshes();
        auto logger = std::make_shared<test::RecordingLogger>();
        std::vector<ProviderOverride> all = overrides();
        all.push_back(loggerProvider.overrideWithValue(logger));
        ProviderContainer app(std::move(all));

        const auto notifier = app.read(authNotifierProvider);
        if (c.settledWhen.isEmpty()) {
            test::spinFor(std::chrono::milliseconds(500));
        } else {
            ASSERT_TRUE(test::waitUntil([&] { return logger->entries.join('\n').contains(c.settledWhen); }));
        }
        // The three items go one after another, the expiry last.
        EXPECT_TRUE(test::waitUntil([&] {
            return keyring("orvane_access_token").has_value() == c.itemsKept
                && keyring("orvane_token_expires_at").has_value() == c.itemsKept;
        }));
        // Lets the clean-up see its last answer before the app goes away.
        test::spinFor(std::chrono::milliseconds(200));
        EXPECT_EQ(notifier->state().status, c.expected);
        EXPECT_EQ(refreshes() - before, c.settledWhen.isEmpty() ? 0 : 1);
    }
}

TEST_F(AuthSessionTest, DeletingTheAccount)
{
    auto notifier = startApp();
    awaitTask(notifier->signInWithGoogle());

    // The backend refuses: the error reaches the caller and the session stays.
    backend.setDeleteAnswer(fakes::ScriptedResponse::json(R"({"error":"try later"})", 503));
    EXPECT_THROW(awaitTask(notifier->deleteAccount()), AuthError);
    EXPECT_EQ(notifier->state().status, AuthStatus::authenticated);
    EXPECT_EQ(keyring("orvane_access_token"), "access-1");

    backend.setDeleteAnswer(std::nullopt);
    awaitTask(notifier->deleteAccount());
    EXPECT_EQ(notifier->state(), AuthState{});
    EXPECT_EQ(backendHttp.requestsTo("/auth/account").last().header("authorization"), "Bearer access-1");
    EXPECT_EQ(keyring("orvane_access_token"), std::nullopt);

    // With only an expired token no backend call is made; the local session is cleared.
    storeSession("access-1", nowMs() - 1000, QString::fromUtf8(fakes::FakeAuthBackend::userJson()));
    backend.setRefreshAnswer(fakes::ScriptedResponse::json("{}", 500));
    notifier = startApp();
    const auto deletes = backendHttp.requestsTo("/auth/account").size();
    awaitTask(notifier->deleteAccount());
    EXPECT_EQ(backendHttp.requestsTo("/auth/account").size(), deletes);
    EXPECT_EQ(notifier->state().status, AuthStatus::unauthenticated);
    EXPECT_EQ(keyring("orvane_user"), std::nullopt);
}

} // namespace
} // namespace orvane
