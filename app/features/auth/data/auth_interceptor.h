#pragma once

#include "core/logging/app_logger.h"
#include "core/network/http_client.h"
#include "core/network/http_interceptor.h"
#include "features/auth/data/auth_service.h"

#include <functional>
#include <memory>

namespace orvane {

// On the shared client: puts the stored token on every backend request but the login, and answers a
// backend 401 outside "/auth/" by refreshing the token once and sending the request again. Failures come
// one at a time (the client queues them), so two requests that fail together lead to one refresh: the
// second finds the token already renewed and is simply sent again with it.
class AuthInterceptor final : public HttpInterceptor
{
public:
    AuthInterceptor(std::shared_ptr<AuthService> authService, std::shared_ptr<AppLogger> logger,
                    QString workerUrl, std::weak_ptr<HttpClient> httpClient);

    // Called when a 401 cannot be mended by a refresh: the session is over.
    void setOnSessionExpired(std::function<void()> onSessionExpired);

    QCoro::Task<HttpRequest> onRequest(HttpRequest request) override;
    QCoro::Task<std::optional<HttpResponse>> onError(HttpClientError failure) override;

private:
    bool isBackend(const QUrl &url) const;
    static QCoro::Task<std::optional<HttpResponse>> retry(std::weak_ptr<HttpClient> httpClient,
                                                          HttpRequest request, QString token);
    static void expire(const std::function<void()> &onSessionExpired);

    std::shared_ptr<AuthService> authService_;
    std::shared_ptr<AppLogger> logger_;
    QString workerUrl_;
    std::weak_ptr<HttpClient> httpClient_;
    std::function<void()> onSessionExpired_;
};

} // namespace orvane
