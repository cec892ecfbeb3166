/*
 * Carries the failed request, its message and any answer, and picks the text to report.
 */
#include "core/network/http_client_error.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace orvane {

// The base class is initialised first, so it reads the message before message_ takes it over.
HttpClientError::HttpClientError(HttpRequest request, QString message, std::optional<HttpResponse> response)
    : std::runtime_error(message.toStdString())
    , request_(std::move(request))
    , message_(std::move(message))
    , response_(std::move(response))
{
}

QString HttpClientError::detail() const
{
    if (response_) {
        // A body that is not JSON gives a null document, which falls through to message_.
        const QJsonDocument answer = QJsonDocument::fromJson(response_->body);
        if (answer.isObject()) {
            const QJsonValue error = answer.object().value(QLatin1String("error"));
            if (error.isString())
                return error.toString();
        }
    }
    return message_;
}

} // namespace orvane
