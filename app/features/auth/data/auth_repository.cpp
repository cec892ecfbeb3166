/*
 * Turns sign-in, refresh, logout and account deletion into backend requests and keeps the stored
 * session in step with their answers. Login and refresh share one path: build the request, send
 * it, check the status, parse the body, store the session, and only then hand it to the caller.
 * Logout clears the stored session whatever the backend does, while deletion clears it only after
 * the request went through. Coroutines that still need the logger or the token store after a wait
 * copy those shared pointers first, because the repository may be gone when they resume.
 */
#include "features/auth/data/auth_repository.h"

#include "core/errors/caught_error.h"
#include "core/network/http_client_error.h"
#include "features/auth/data/auth_error.h"

#include <nlohmann/json.hpp>

namespace orvane {

// The refresh client is made from the member httpClient_, not from the parameter, which has been
// moved from by then. This relies on httpClient_ being declared before refreshClient_ in the
// class, since members are initialised in declaration order. The HTTP client must not be null, as
// it is dereferenced here.
AuthRepository::AuthRepository(std::shared_ptr<HttpClient> httpClient, std::shared_ptr<AppLogger> logger,
                               QString workerUrl, std::shared_ptr<AuthTokenStore> tokenStore,
                               std::shared_ptr<GoogleIdentity> google)
    : httpClient_(std::move(httpClient))
    , refreshClient_(httpClient_->withoutInterceptors())
    , logger_(std::move(logger))
    , workerUrl_(std::move(workerUrl))
    , tokenStore_(std::move(tokenStore))
    , google_(std::move(google))
{
}

// The URL is a plain concatenation, so `path` must bring its leading slash and workerUrl_ should
// not end in one.
HttpRequest AuthRepository::backendRequest(const char *method, const char *path,
                                           const QString &bearerToken) const
{
    HttpRequest request{.method = method, .url = QUrl(workerUrl_ + QLatin1String(path))};
    // An empty token leaves the header out altogether, which is how the login request is sent.
    if (!bearerToken.isEmpty())
        request.setHeader("Authorization", "Bearer " + bearerToken.toUtf8());
    return request;
}

// Only an HttpClientError is logged and wrapped here. An exception from parsing or storing the
// answer leaves unchanged; on the login path signInWithGoogle() wraps it.
QCoro::Task<AuthResponse> AuthRepository::startSession(HttpClient &client, HttpRequest request,
                                                       SessionCall call)
{
    // Held here: the answer may come after the app has begun tearing its services down.
    const std::shared_ptr<AppLogger> logger = logger_;
    const std::shared_ptr<AuthTokenStore> tokenStore = tokenStore_;
    HttpResponse response;
    try {
        response = co_await client.send(std::move(request));
    } catch (const HttpClientError &failure) {
        const CaughtError caught = CaughtError::current();
        const QString what = QString::fromLatin1(call.failure);
        logger->error(what, caught.text, caught.stackTrace);
        // The first argument is the technical message for logs and reports, the second the text
        // for the user. The caught exception travels along as the cause.
        throw AuthError(what + QStringLiteral(": ")
                            + (call.detailFromAnswer ? failure.detail() : failure.message()),
                        AuthError::signInFailedText(), std::current_exception());
    }
    // Exactly 200 with a body counts as success. A 204 to a login gives "Login API returned 204",
    // and a 200 with an empty body ends here as well, with "Login API returned 200".
    if (response.status != 200 || response.body.isEmpty())
        throw AuthError(QString::fromLatin1(call.unexpectedStatus) + QString::number(response.status),
                        AuthError::signInFailedText());
    // Parsing comes before storing, so a malformed answer throws while the previously stored
    // session is still untouched.
    AuthResponse answer = AuthResponse::fromJson(response.body);
    co_await tokenStore->persist(answer);
    co_return answer;
}

// The parameters are taken by value because a coroutine's reference parameters could dangle once
// it is suspended.
QCoro::Task<AuthResponse> AuthRepository::exchangeToken(QString identityToken, QString provider)
{
    HttpRequest request = backendRequest("POST", "/auth/login");
    // ordered_json keeps insertion order, so "provider" is sent before "idToken".
    nlohmann::ordered_json body;
    body["provider"] = provider.toStdString();
    body["idToken"] = identityToken.toStdString();
    request.body = QByteArray::fromStdString(body.dump());
    const SessionCall call{.failure = "Token exchange failed",
                           .unexpectedStatus = "Login API returned ",
                           .detailFromAnswer = true};
    AuthResponse answer = co_await startSession(*httpClient_, std::move(request), call);
    co_return answer;
}

// Runs in two steps: the identity provider yields an ID token, then the backend exchanges it for a
// session that is already stored when this returns. Whatever goes wrong in either step reaches the
// caller as an AuthError.
QCoro::Task<AuthResponse> AuthRepository::signInWithGoogle()
{
    const std::shared_ptr<AppLogger> logger = logger_;
    try {
        const QString idToken = co_await google_->signIn();
        // An identity provider may finish without a token; stopping here spares the backend a
        // login that has nothing to present.
        if (idToken.isEmpty())
            throw AuthError(QStringLiteral("Google sign-in returned no ID token"),
                            AuthError::signInFailedText());
        AuthResponse answer = co_await exchangeToken(idToken, QStringLiteral("google"));
        co_return answer;
    } catch (const AuthError &) {
        // Passed on as it is, since it already carries its final texts; the general handler below
        // would log it again and put a second prefix before its message.
        throw;
    } catch (...) {
        const CaughtError caught = CaughtError::current();
        logger->error(QStringLiteral("Google sign-in failed"), caught.text, caught.stackTrace);
        throw AuthError(QStringLiteral("Google sign-in failed: ") + caught.text,
                        AuthError::signInFailedText(), std::current_exception());
    }
}

QCoro::Task<AuthResponse> AuthRepository::signInWithApple()
{
    // Sign in with Apple needs Apple's own desktop integration, which exists only on macOS.
    throw AuthError(QStringLiteral("Apple sign-in failed: Sign in with Apple is not available on Linux"),
                    AuthError::signInFailedText());
    // Never reached, but its co_return makes this function a coroutine. Without it the error would
    // be thrown by the call itself instead of when the task is awaited.
    co_return AuthResponse{};
}

void AuthRepository::cancelSignIn()
{
    google_->cancel();
}

bool AuthRepository::isGoogleSignInAvailable() const
{
    return google_->isConfigured();
}

// The current token, which may be expired, goes out as the bearer token. By the time this returns,
// startSession() has replaced the stored session, so callers need not persist the answer.
QCoro::Task<AuthResponse> AuthRepository::refreshToken(QString token)
{
    const SessionCall call{.failure = "Token refresh failed",
                           .unexpectedStatus = "Refresh API returned ",
                           .detailFromAnswer = false};
    HttpRequest request = backendRequest("POST", "/auth/refresh", token);
    AuthResponse answer = co_await startSession(*refreshClient_, std::move(request), call);
    co_return answer;
}

QCoro::Task<> AuthRepository::persistAuth(AuthResponse response)
{
    co_await tokenStore_->persist(std::move(response));
}

QCoro::Task<std::optional<QString>> AuthRepository::getStoredToken()
{
    std::optional<QString> token = co_await tokenStore_->token();
    co_return token;
}

QCoro::Task<std::optional<QString>> AuthRepository::getStoredTokenAllowExpired()
{
    std::optional<QString> token = co_await tokenStore_->tokenAllowExpired();
    co_return token;
}

QCoro::Task<std::optional<AuthUser>> AuthRepository::getStoredUser()
{
    std::optional<AuthUser> user = co_await tokenStore_->user();
    co_return user;
}

// Local only: the backend is not told, unlike in signOut().
QCoro::Task<> AuthRepository::clearAuth()
{
    co_await tokenStore_->clear();
}

// A failed backend call of whatever kind is only a warning, so the user can sign out offline too.
QCoro::Task<> AuthRepository::signOut(QString token)
{
    const std::shared_ptr<AppLogger> logger = logger_;
    const std::shared_ptr<AuthTokenStore> tokenStore = tokenStore_;
    try {
        HttpRequest request = backendRequest("POST", "/auth/logout", token);
        co_await httpClient_->send(std::move(request));
    } catch (...) {
        logger->warning(QStringLiteral("Backend logout failed (clearing locally): ")
                        + CaughtError::current().text);
    }
    // The browser sign-in keeps no Google session in the app (every sign-in asks for the account anew),
    // so there is nothing of Google's to sign out of here.
    co_await tokenStore->clear();
}

// A failed request skips the clearing below, so the user stays signed in and can try again. Only
// an HttpClientError is given the user text; other exceptions pass through as they are.
QCoro::Task<> AuthRepository::deleteAccount(QString token)
{
    const std::shared_ptr<AppLogger> logger = logger_;
    const std::shared_ptr<AuthTokenStore> tokenStore = tokenStore_;
    try {
        HttpRequest request = backendRequest("DELETE", "/auth/account", token);
        co_await httpClient_->send(std::move(request));
    } catch (const HttpClientError &failure) {
        const CaughtError caught = CaughtError::current();
        logger->error(QStringLiteral("Account deletion failed"), caught.text, caught.stackTrace);
        throw AuthError(QStringLiteral("Account deletion failed: ") + failure.detail(),
                        QStringLiteral("Your account could not be deleted. Please try again."),
                        std::current_exception());
    }
    co_await tokenStore->clear();
}

} // namespace orvane
