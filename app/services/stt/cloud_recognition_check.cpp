#include "services/stt/cloud_recognition_check.h"

#include "services/stt/deepgram_query_params.h"
#include "services/stt/web_socket_calls.h"

namespace orvane {

namespace {

// How long the polite close may take before the socket is simply dropped.
constexpr std::chrono::milliseconds kCloseBound{2000};

// Qt names a refused upgrade only in its error text ("Unhandled http status code: 401").
ConnectionCheck fromOpenError(const QString &why, bool timedOut)
{
    if (timedOut)
        return {ConnectionCheck::Outcome::timedOut, 0};
    for (const int status : {401, 403, 404, 400})
        if (why.contains(QString::number(status)))
            return ConnectionCheck::fromStatus(status);
    // A refused upgrade with 400 reads "Unknown error condition".
    if (why.contains(QLatin1String("Unknown error condition")))
        return ConnectionCheck::fromStatus(400);
    return {ConnectionCheck::Outcome::unreachable, 0};
}

} // namespace

QCoro::Task<ConnectionCheck> CloudRecognitionCheck::run(QString serviceUrl, QString key, QString language,
                                                        std::chrono::milliseconds timeout)
{
    const QString address
        = serviceUrl + QStringLiteral("/v1/listen?") + buildDeepgramQueryParams(std::nullopt, language, true);
    const std::shared_ptr<QWebSocket> socket = makeWebSocket();
    QString failure;
    bool timedOut = false;
    // The key travels in the subprotocol list, as in a dictation, never in the address. Both built
    // before the co_await: g++ 12 mishandles temporaries made inside one.
    const QNetworkRequest request(QUrl::fromEncoded(address.toUtf8()));
    const QStringList protocols{QStringLiteral("token"), key};
    try {
        co_await openWebSocket(socket, request, protocols, timeout);
    } catch (const WebSocketOpenError &error) {
        failure = QString::fromUtf8(error.what());
        timedOut = failure.contains(QLatin1String("did not open within"));
    }
    if (!failure.isEmpty())
        co_return fromOpenError(failure, timedOut);
    co_await closeWebSocket(socket, kCloseBound);
    co_return ConnectionCheck::ok();
}

} // namespace orvane
