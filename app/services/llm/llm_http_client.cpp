/*
 * Sends one POST to the language-model peer and turns the outcome into either the body of a 2xx
 * answer or an LlmHttpError that carries a ConnectionCheck. post() builds the request from the
 * base address and the headers, lets ReplyTimeouts watch the reply, and then sorts the result in a
 * fixed order: expired bound, status outside 2xx, transport error. The two helpers word the first
 * two of these failures.
 */
#include "services/llm/llm_http_client.h"

#include "core/network/owned_reply.h"
#include "core/utils/reply_timeouts.h"
#include "core/utils/text_cut.h"
#include "services/llm/llm_http_error.h"
#include "services/llm/llm_wire_codec.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace orvane {

namespace {

// A refusal's "error" text goes into the log; a peer's whole page would drown it.
constexpr qsizetype kMaxErrorTextUnits = 300;

// Builds a text such as "HTTP 401 Unauthorized: bad key"; the reason phrase and the peer's error
// text are each left out when the answer has none.
QString statusFailure(const QNetworkReply &reply, int status, const QByteArray &body)
{
    QString text = QStringLiteral("HTTP %1").arg(status);
    const QString reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    if (!reason.isEmpty())
        text += QLatin1Char(' ') + reason;
    if (const std::optional<QString> error = decodeErrorMessage(body))
        text += QStringLiteral(": ") + cutToUtf16Length(*error, kMaxErrorTextUnits);
    return text;
}

// Gives nothing when no bound ran out, so post() goes on to its other checks.
std::optional<QString> expiredBound(ReplyTimeouts::Expired expired, const LlmHttpClient::Timeouts &timeouts)
{
    switch (expired) {
    case ReplyTimeouts::Expired::connect:
        return QStringLiteral("no connection within %1 ms").arg(timeouts.connect.count());
    case ReplyTimeouts::Expired::receive:
        return QStringLiteral("no answer within %1 ms").arg(timeouts.receive.count());
    case ReplyTimeouts::Expired::none: return std::nullopt;
    }
    Q_UNREACHABLE();
    return std::nullopt;
}

} // namespace

LlmHttpClient::LlmHttpClient(QString baseUrl, Headers defaultHeaders, Timeouts timeouts)
    : baseUrl_(std::move(baseUrl))
    , defaultHeaders_(std::move(defaultHeaders))
    , timeouts_(timeouts)
    , network_(std::make_unique<QNetworkAccessManager>())
{
    // With the manual policy a 3xx comes back as the answer itself, and post() reports it as a
    // failed status.
    network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

LlmHttpClient::~LlmHttpClient() = default;

QCoro::Task<QByteArray> LlmHttpClient::post(QString path, QByteArray body, Headers headers)
{
    const QUrl url(baseUrl_ + path);
    QNetworkRequest request(url);
    for (const auto &[name, value] : std::as_const(defaultHeaders_))
        request.setRawHeader(name, value);
    // setRawHeader replaces a header of the same name, so a header given for this call wins over a
    // default one.
    for (const auto &[name, value] : std::as_const(headers))
        request.setRawHeader(name, value);

    const OwnedReply reply(network_->post(request, body));
    // Must live across the co_await, because expired() is asked only afterwards.
    const ReplyTimeouts bounds(reply.get(), timeouts_.connect, timeouts_.receive);
    co_await reply.get();

    // Names the request in the error; user information in the address is left out.
    const QString what
        = QStringLiteral("POST ") + url.toDisplayString(QUrl::RemoveUserInfo) + QStringLiteral(": ");
    // Only a bound cancels a reply; one that ran out just as the answer completed cancelled nothing.
    if (reply->error() == QNetworkReply::OperationCanceledError)
        if (const std::optional<QString> bound = expiredBound(bounds.expired(), timeouts_))
            throw LlmHttpError(what + *bound, {ConnectionCheck::Outcome::timedOut, 0});
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray answer = reply->readAll();
    // Tested before reply->error(), since Qt reports a 4xx or 5xx as an error too; this order
    // keeps the status and the peer's own words in the message.
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        throw LlmHttpError(what + statusFailure(*reply, status.toInt(), answer),
                           ConnectionCheck::fromStatus(status.toInt()));
    // Reached without any status or with a 2xx whose transfer broke off, so a partial body is not
    // returned as a whole answer.
    if (reply->error() != QNetworkReply::NoError)
        throw LlmHttpError(what + reply->errorString(), ConnectionCheck::fromTransportFailure(*reply));
    co_return answer;
}

} // namespace orvane
