/*
 * Adds the stored bearer token to backend requests and tries to recover from a backend 401 by
 * sending the request again. onError first tries a stored token that differs from the one refused,
 * then a refresh; both ways go through retry, and its response becomes the result. When no new
 * token can be had, the session-expired callback runs and the result is empty.
 */
#include "features/auth/data/auth_interceptor.h"

#include "core/errors/app_error.h"

namespace orvane {

namespace {

constexpr int kUnauthorized = 401;

QByteArray bearer(const QString &token)
{
    return "Bearer " + token.toUtf8();
}

} // namespace

AuthInterceptor::AuthInterceptor(std::shared_ptr<AuthService> authService, std::shared_ptr<AppLogger> logger,
                                 QString workerUrl, std::weak_ptr<HttpClient> httpClient)
    : authService_(std::move(authService))
    , logger_(std::move(logger))
    , workerUrl_(std::move(workerUrl))
    , httpClient_(std::move(httpClient))
{
}

// onError copies the callback before its first wait, so a recovery already under way keeps the one
// it copied.
void AuthInterceptor::setOnSessionExpired(std::function<void()> onSessionExpired)
{
    onSessionExpired_ = std::move(onSessionExpired);
}

bool AuthInterceptor::isBackend(const QUrl &url) const
{
    // Compared as text with the origin and the "/" after it, so "https://api.example.com.evil" is not
    // taken for "https://api.example.com".
    const QString text = url.toString();
    // An empty workerUrl_ would otherwise match any text starting with "/" or "?". It must be
    // given without a trailing "/", because one is appended for the comparison.
    return !workerUrl_.isEmpty()
        && (text == workerUrl_ || text.startsWith(workerUrl_ + QLatin1Char('/'))
            || text.startsWith(workerUrl_ + QLatin1Char('?')));
}

QCoro::Task<HttpRequest> AuthInterceptor::onRequest(HttpRequest request)
{
    if (isBackend(request.url) && request.url.path() != QLatin1String("/auth/login")) {
        const std::optional<QString> token = co_await authService_->getStoredToken();
        // Without a stored token the request goes out unchanged.
        if (token)
            request.setHeader("Authorization", bearer(*token));
    }
    co_return request;
}

QCoro::Task<std::optional<HttpResponse>> AuthInterceptor::onError(HttpClientError failure)
{
    const HttpRequest &failed = failure.request();
    // Leaving "/auth/" paths out means a refused login never starts a refresh.
    if (!failure.response() || failure.response()->status != kUnauthorized || !isBackend(failed.url)
        || failed.url.path().startsWith(QLatin1String("/auth/")))
        co_return std::nullopt;

    // Held here: the waits below may outlast the app's teardown of its services.
    const std::shared_ptr<AuthService> authService = authService_;
    const std::shared_ptr<AppLogger> logger = logger_;
    const std::function<void()> onSessionExpired = onSessionExpired_;
    const std::weak_ptr<HttpClient> httpClient = httpClient_;

    // A refresh for an earlier failure may have renewed the token since this request went out.
    const std::optional<QString> current = co_await authService->getStoredToken();
    // If the request carried token A and the store now holds B, B is tried without a refresh; if
    // both are A, the current token itself was refused.
    if (current && failed.header("Authorization") != std::optional<QByteArray>(bearer(*current))) {
        std::optional<HttpResponse> answer = co_await retry(httpClient, failed, *current);
        co_return answer;
    }

    const std::optional<QString> oldToken = co_await authService->getStoredTokenAllowExpired();
    if (!oldToken) {
        expire(onSessionExpired);
        co_return std::nullopt;
    }
    // Declared outside the try so that a throw and an empty access token reach the same check
    // below.
    QString newToken;
    try {
        const AuthResponse refreshed = co_await authService->refreshToken(*oldToken);
        newToken = refreshed.accessToken;
    } catch (...) {
        logger->warning(QStringLiteral("Token refresh failed after 401: ")
                        + describeException(std::current_exception()));
    }
    if (newToken.isEmpty()) {
        expire(onSessionExpired);
        co_return std::nullopt;
    }
    logger->info(QStringLiteral("Token refreshed successfully after 401"));
    std::optional<HttpResponse> answer = co_await retry(httpClient, failed, newToken);
    co_return answer;
}

// Static, with its parameters taken by value, so the coroutine frame owns all it needs and no
// member is touched across the wait.
QCoro::Task<std::optional<HttpResponse>> AuthInterceptor::retry(std::weak_ptr<HttpClient> httpClient,
                                                                HttpRequest request, QString token)
{
    // The lock keeps the client alive until the answer arrives; if it is already gone, there is no
    // retry.
    const std::shared_ptr<HttpClient> client = httpClient.lock();
    if (!client)
        co_return std::nullopt;
    request.setHeader("Authorization", bearer(token));
    request.isRetry = true;
    // A failed retry reaches the caller as the request's error; the session stays.
    HttpResponse answer = co_await client->send(std::move(request));
    co_return std::optional<HttpResponse>(std::move(answer));
}

void AuthInterceptor::expire(const std::function<void()> &onSessionExpired)
{
    // Calling an empty std::function would throw.
    if (onSessionExpired)
        onSessionExpired();
}

} // namespace orvane
