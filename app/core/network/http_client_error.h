#pragma once

#include "core/network/http_exchange.h"

#include <QString>

#include <optional>
#include <stdexcept>

namespace orvane {

// A failed exchange of the shared HTTP client: no connection, a time-out, or an answer whose status is
// outside 200 to 299 (then `response` holds it). `message` never holds a body or a header value.
class HttpClientError : public std::runtime_error
{
public:
    HttpClientError(HttpRequest request, QString message, std::optional<HttpResponse> response);

    const HttpRequest &request() const { return request_; }
    const QString &message() const { return message_; }
    const std::optional<HttpResponse> &response() const { return response_; }

    // The "error" text of a JSON object answer, else the message: what the account code puts in its
    // technical messages.
    QString detail() const;

private:
    HttpRequest request_;
    QString message_;
    std::optional<HttpResponse> response_;
};

} // namespace orvane
