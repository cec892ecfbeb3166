#pragma once

#include "features/auth/data/auth_error.h"
#include "features/auth/data/auth_service.h"

#include <QCoroTimer>

#include <chrono>

namespace orvane::fakes {

// The account's service for tests of the screens around it: a stored session to restore (or none), and
// sign-ins that succeed, fail with a message, or wait until the test lets them end.
class ScriptedAuthService final : public AuthService
{
public:
    enum class SignIn { succeeds, fails, waits };

    static AuthUser user()
    {
        return {.id = "user-1", .email = "ada@example.org", .name = "Ada", .provider = "google"};
    }

    // Set before the notifier is made: the session it finds when it starts.
    bool sessionStored = false;
    bool googleAvailable = true;
    SignIn nextSignIn = SignIn::succeeds;
    int cancels = 0;

    // Ends a waiting sign-in: signed in, or failed with the sign-in failure's message.
    void finishSignIn(bool succeeded) { waitingAnswer_ = succeeded; }

    QCoro::Task<AuthResponse> signInWithGoogle() override
    {
        bool succeeded = nextSignIn == SignIn::succeeds;
        if (nextSignIn == SignIn::waits)
            succeeded = co_await waitForTheTest();
        if (!succeeded)
            throw AuthError(QStringLiteral("the fake refused"), AuthError::signInFailedText());
        sessionStored = true;
        co_return AuthResponse{.accessToken = "access-1", .expiresIn = 3600, .user = user()};
    }
    QCoro::Task<AuthResponse> signInWithApple() override
    {
        throw AuthError(QStringLiteral("no Apple sign-in here"), AuthError::signInFailedText());
        co_return {};
    }
    void cancelSignIn() override
    {
        ++cancels;
        finishSignIn(false);
    }
    bool isGoogleSignInAvailable() const override { return googleAvailable; }
    bool isAppleSignInAvailable() const override { return false; }
    bool remembersSession() const override { return true; }
    QCoro::Task<AuthResponse> refreshToken(QString) override
    {
        co_return AuthResponse{.accessToken = "access-2", .expiresIn = 3600, .user = user()};
    }
    QCoro::Task<> persistAuth(AuthResponse) override { co_return; }
    QCoro::Task<std::optional<QString>> getStoredToken() override
    {
        co_return sessionStored ? std::optional<QString>(QStringLiteral("access-1")) : std::nullopt;
    }
    QCoro::Task<std::optional<QString>> getStoredTokenAllowExpired() override
    {
        std::optional<QString> token = co_await getStoredToken();
        co_return token;
    }
    QCoro::Task<std::optional<AuthUser>> getStoredUser() override
    {
        co_return sessionStored ? std::optional<AuthUser>(user()) : std::nullopt;
    }
    QCoro::Task<> clearAuth() override
    {
        sessionStored = false;
        co_return;
    }
    QCoro::Task<> signOut(QString) override
    {
        sessionStored = false;
        co_return;
    }
    QCoro::Task<> deleteAccount(QString) override { co_return; }

private:
    // Like a browser the user is still in: until the test answers (a failure after 30 s).
    QCoro::Task<bool> waitForTheTest()
    {
        using namespace std::chrono_literals;
        waitingAnswer_.reset();
        for (auto waited = 0ms; !waitingAnswer_ && waited < 30s; waited += 10ms)
            co_await QCoro::sleepFor(10ms);
        co_return waitingAnswer_.value_or(false);
    }

    std::optional<bool> waitingAnswer_;
};

} // namespace orvane::fakes
