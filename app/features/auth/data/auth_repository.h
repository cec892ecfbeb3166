#pragma once

#include "core/logging/app_logger.h"
#include "core/network/http_client.h"
#include "features/auth/data/auth_service.h"
#include "features/auth/data/auth_token_store.h"
#include "features/auth/data/google_identity.h"

#include <memory>

namespace orvane {

// The one AuthService: the backend's "/auth/*" calls on the shared client (refreshes on a client of
// their own without interceptors, so a refresh never passes the 401 handling), the Google sign-in in the
// browser, and the stored session.
class AuthRepository final : public AuthService
{
public:
    AuthRepository(std::shared_ptr<HttpClient> httpClient, std::shared_ptr<AppLogger> logger,
                   QString workerUrl, std::shared_ptr<AuthTokenStore> tokenStore,
                   std::shared_ptr<GoogleIdentity> google);

    QCoro::Task<AuthResponse> signInWithGoogle() override;
    QCoro::Task<AuthResponse> signInWithApple() override;
    void cancelSignIn() override;
    bool isGoogleSignInAvailable() const override;
    bool isAppleSignInAvailable() const override { return false; }
    bool remembersSession() const override { return tokenStore_->secureStore()->remembers(); }

    QCoro::Task<AuthResponse> refreshToken(QString token) override;
    QCoro::Task<> persistAuth(AuthResponse response) override;
    QCoro::Task<std::optional<QString>> getStoredToken() override;
    QCoro::Task<std::optional<QString>> getStoredTokenAllowExpired() override;
    QCoro::Task<std::optional<AuthUser>> getStoredUser() override;
    QCoro::Task<> clearAuth() override;
    QCoro::Task<> signOut(QString token) override;
    QCoro::Task<> deleteAccount(QString token) override;

private:
    // What differs between the two calls that answer with a session (login and refresh).
    struct SessionCall
    {
        const char *failure = ""; // the log line, and the start of the error's message
        const char *unexpectedStatus = ""; // the start of the message for a 2xx other than 200
        bool detailFromAnswer = false; // the backend's "error" text instead of the client's message
    };

    // Sends `request`, and stores and returns the session the backend answers with.
    QCoro::Task<AuthResponse> startSession(HttpClient &client, HttpRequest request, SessionCall call);
    QCoro::Task<AuthResponse> exchangeToken(QString identityToken, QString provider);
    HttpRequest backendRequest(const char *method, const char *path, const QString &bearerToken = {}) const;

    std::shared_ptr<HttpClient> httpClient_;
    std::unique_ptr<HttpClient> refreshClient_;
    std::shared_ptr<AppLogger> logger_;
    QString workerUrl_;
    std::shared_ptr<AuthTokenStore> tokenStore_;
    std::shared_ptr<GoogleIdentity> google_;
};

} // namespace orvane
