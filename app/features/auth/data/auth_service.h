#pragma once

#include "features/auth/data/auth_response.h"
#include "features/auth/data/auth_user.h"

#include <QCoroTask>

#include <optional>

namespace orvane {

// The account's backend calls, the platform sign-ins and the stored session. Sign-in, refresh and
// deletion failures are thrown as AuthError.
class AuthService
{
public:
    virtual ~AuthService() = default;

    virtual QCoro::Task<AuthResponse> signInWithGoogle() = 0;
    virtual QCoro::Task<AuthResponse> signInWithApple() = 0;
    // Ends a sign-in that waits for the user in the browser, which then fails as a sign-in failure.
    virtual void cancelSignIn() = 0;
    // Whether the Google sign-in can be offered at all (a Google client is configured).
    virtual bool isGoogleSignInAvailable() const = 0;
    virtual bool isAppleSignInAvailable() const = 0;
    // False when the secret store is unavailable in this run: a session then ends with the app.
    virtual bool remembersSession() const = 0;

    virtual QCoro::Task<AuthResponse> refreshToken(QString token) = 0;
    virtual QCoro::Task<> persistAuth(AuthResponse response) = 0;
    virtual QCoro::Task<std::optional<QString>> getStoredToken() = 0;
    virtual QCoro::Task<std::optional<QString>> getStoredTokenAllowExpired() = 0;
    virtual QCoro::Task<std::optional<AuthUser>> getStoredUser() = 0;
    virtual QCoro::Task<> clearAuth() = 0;
    virtual QCoro::Task<> signOut(QString token) = 0;
    virtual QCoro::Task<> deleteAccount(QString token) = 0;
};

} // namespace orvane
