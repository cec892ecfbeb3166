/*
 * Posts a JSON body and separates two outcomes: an HTTP status, returned whatever its value, and
 * no usable answer, thrown as an error that names the cause. The coroutine takes what it needs
 * from the client before it first suspends, so it does not touch the object afterwards.
 */
#include "core/errors/error_upload_client.h"

#include "core/errors/error_upload_error.h"
#include "core/network/owned_reply.h"
#include "core/utils/reply_timeouts.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace orvane {

ErrorUploadClient::ErrorUploadClient(QString baseUrl)
    : baseUrl_(std::move(baseUrl))
    , network_(std::make_shared<QNetworkAccessManager>())
{
    network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

ErrorUploadClient::~ErrorUploadClient() = default;

QCoro::Task<int> ErrorUploadClient::postErrors(QByteArray body)
{
    // This copy lives in the coroutine frame and keeps the network manager, and with it the reply,
    // alive if the client is destroyed during the wait.
    const std::shared_ptr<QNetworkAccessManager> network = network_;
    const QUrl url(baseUrl_ + QStringLiteral("/errors"));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));

    const OwnedReply reply(network->post(request, body));
    const ReplyTimeouts bounds(reply.get(), kConnectTimeout, kReceiveTimeout);
    co_await reply.get();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A 503 also sets a reply error, yet it is an answer and is returned. A reply cancelled after
    // its status arrived is not, and goes on to the throws below.
    if (status.isValid() && reply->error() != QNetworkReply::OperationCanceledError)
        co_return status.toInt();
    const QString what
        = QStringLiteral("POST ") + url.toDisplayString(QUrl::RemoveUserInfo) + QStringLiteral(": ");
    switch (bounds.expired()) {
    case ReplyTimeouts::Expired::connect:
        throw ErrorUploadError(what
                               + QStringLiteral("no connection within %1 s").arg(kConnectTimeout.count()));
    case ReplyTimeouts::Expired::receive:
        throw ErrorUploadError(what + QStringLiteral("no answer within %1 s").arg(kReceiveTimeout.count()));
    case ReplyTimeouts::Expired::none: break;
    }
    throw ErrorUploadError(what + reply->errorString());
}

} // namespace orvane
