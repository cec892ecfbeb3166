#pragma once

#include "core/network/http_client_error.h"
#include "core/network/http_exchange.h"

#include <QCoroTask>

#include <optional>

namespace orvane {

// A step every request of the shared HTTP client passes before it goes out, and every failure passes
// before it reaches the caller. The client hands an interceptor one request at a time, in arrival order,
// and likewise one failure at a time.
class HttpInterceptor
{
public:
    virtual ~HttpInterceptor() = default;

    // The request to send (the same one, possibly with changed headers).
    virtual QCoro::Task<HttpRequest> onRequest(HttpRequest request) = 0;
    // An answer that resolves the failed request instead of the failure, or nothing to pass the failure on.
    virtual QCoro::Task<std::optional<HttpResponse>> onError(HttpClientError failure) = 0;
};

} // namespace orvane
