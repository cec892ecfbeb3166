#pragma once

#include "core/network/http_exchange.h"
#include "core/network/http_interceptor.h"
#include "core/network/turn_queue.h"

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <vector>

class QNetworkAccessManager;

namespace orvane {

// The HTTP client the account code shares: full URLs only, a bound on connecting and one on silence
// while waiting for the answer, no redirects (a bearer token is never carried to another address), and a
// chain of interceptors that each take requests, and failures, one at a time in order.
class HttpClient
{
public:
    struct Timeouts
    {
        std::chrono::milliseconds connect{std::chrono::seconds(10)};
        std::chrono::milliseconds receive{std::chrono::seconds(15)};
    };

    HttpClient();
    explicit HttpClient(Timeouts timeouts);
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    // A client with the same bounds and no interceptors.
    std::unique_ptr<HttpClient> withoutInterceptors() const;

    void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);
    void removeInterceptor(const std::shared_ptr<HttpInterceptor> &interceptor);

    // The answer when its status is 2xx; otherwise throws HttpClientError after the interceptors had
    // their say. The client must outlive the returned task.
    QCoro::Task<HttpResponse> send(HttpRequest request);

private:
    struct Step
    {
        std::shared_ptr<HttpInterceptor> interceptor;
        std::shared_ptr<TurnQueue> requests;
        std::shared_ptr<TurnQueue> failures;
    };

    QCoro::Task<HttpResponse> exchange(HttpRequest request);

    Timeouts timeouts_;
    std::unique_ptr<QNetworkAccessManager> network_;
    std::vector<Step> steps_;
};

} // namespace orvane
