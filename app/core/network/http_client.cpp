/*
 * Sends a request through the interceptors, then over the network, and passes a failure through
 * the interceptors again before it reaches the caller. send() runs that chain; exchange() does the
 * single network round trip and turns time-outs, transport errors and statuses outside 2xx into
 * HttpClientError.
 */
#include "core/network/http_client.h"

#include "core/network/http_client_error.h"
#include "core/network/owned_reply.h"
#include "core/utils/reply_timeouts.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>

namespace orvane {

namespace {

QString what(const HttpRequest &request)
{
    // Names the request in messages; user information and the query (which may carry secrets) stay out.
    return QString::fromLatin1(request.method) + QLatin1Char(' ')
        + request.url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery) + QStringLiteral(": ");
}

} // namespace

HttpClient::HttpClient()
    : HttpClient(Timeouts{})
{
}

HttpClient::HttpClient(Timeouts timeouts)
    : timeouts_(timeouts)
    , network_(std::make_unique<QNetworkAccessManager>())
{
    // With redirects left alone, a 302 comes back as an ordinary answer, and exchange() throws it
    // as a failure.
    network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

HttpClient::~HttpClient() = default;

std::unique_ptr<HttpClient> HttpClient::withoutInterceptors() const
{
    // Only the bounds are carried over; the new client creates its own network manager.
    return std::make_unique<HttpClient>(timeouts_);
}

void HttpClient::addInterceptor(std::shared_ptr<HttpInterceptor> interceptor)
{
    // Requests and failures queue separately, so an interceptor still handling a failure does not
    // block the request turn that a retry sent through this client needs.
    steps_.push_back({std::move(interceptor), TurnQueue::create(), TurnQueue::create()});
}

void HttpClient::removeInterceptor(const std::shared_ptr<HttpInterceptor> &interceptor)
{
    // Requests already in send() keep their copy of the chain and still pass the removed
    // interceptor.
    std::erase_if(steps_, [&interceptor](const Step &step) { return step.interceptor == interceptor; });
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request)
{
    // A copy: the chain may change while this request waits for its turn.
    const std::vector<Step> steps = steps_;
    for (const Step &step : steps) {
        // The turn lasts until the end of this pass of the loop, so it is let go before the
        // request queues for the next interceptor.
        const TurnQueue::Turn turn = co_await step.requests->take();
        request = co_await step.interceptor->onRequest(std::move(request));
    }
    // co_await is not allowed inside a catch block, so the failure is stored and handled after it.
    std::optional<HttpClientError> failure;
    try {
        co_return co_await exchange(request);
    } catch (const HttpClientError &error) {
        // A retry's failure goes back to the interceptor that sent it, which is waiting for it.
        if (request.isRetry)
            throw;
        failure = error;
    }
    for (const Step &step : steps) {
        const TurnQueue::Turn turn = co_await step.failures->take();
        // Each interceptor gets the original failure; the first one to return an answer ends the
        // chain.
        std::optional<HttpResponse> resolved = co_await step.interceptor->onError(*failure);
        if (resolved)
            co_return std::move(*resolved);
    }
    throw *failure;
}

QCoro::Task<HttpResponse> HttpClient::exchange(HttpRequest request)
{
    QNetworkRequest out(request.url);
    for (const auto &[name, value] : std::as_const(request.headers))
        out.setRawHeader(name, value);
    // Set after the raw headers, so contentType replaces any Content-Type among them.
    if (request.body)
        out.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    const QByteArray body = request.body.value_or(QByteArray());
    const OwnedReply reply(network_->sendCustomRequest(out, request.method, body));
    // Declared after the reply so that it is destroyed first, while the reply is still held.
    const ReplyTimeouts bounds(reply.get(), timeouts_.connect, timeouts_.receive);
    co_await reply.get();

    // Checked before the status, because a reply cut off while its body was arriving can already
    // carry one, such as 200.
    if (reply->error() == QNetworkReply::OperationCanceledError) {
        switch (bounds.expired()) {
        case ReplyTimeouts::Expired::connect:
            throw HttpClientError(
                request,
                what(request) + QStringLiteral("no connection within %1 ms").arg(timeouts_.connect.count()),
                std::nullopt);
        case ReplyTimeouts::Expired::receive:
            throw HttpClientError(
                request,
                what(request) + QStringLiteral("no answer within %1 ms").arg(timeouts_.receive.count()),
                std::nullopt);
        case ReplyTimeouts::Expired::none: break;
        }
    }
    // An HTTP error such as 404 also sets reply->error(), so the presence of a status is what
    // separates an answer from a transport failure.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw HttpClientError(request, what(request) + reply->errorString(), std::nullopt);
    HttpResponse response{status.toInt(), reply->readAll()};
    if (response.status < 200 || response.status > 299)
        throw HttpClientError(request, what(request) + QStringLiteral("HTTP %1").arg(response.status),
                              std::move(response));
    co_return response;
}

} // namespace orvane
