#include "services/stt/stt_token_client.h"

#include "core/errors/app_error.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace orvane {

SttTokenClient::SttTokenClient(QString workerUrl, AccessTokenGetter accessTokenGetter,
                               std::shared_ptr<AppLogger> logger, std::chrono::milliseconds timeout)
    : workerUrl_(std::move(workerUrl))
    , accessTokenGetter_(std::move(accessTokenGetter))
    , logger_(std::move(logger))
    , timeout_(timeout)
{
}

QCoro::Task<std::optional<SttTokenClient::Answer>> SttTokenClient::fetch(QSslConfiguration ssl)
{
    // A client of its own for this one request, gone when the request is. It follows no redirect: Qt
    // would copy the bearer token into the request to the host it names.
    QNetworkAccessManager http;
    http.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    try {
        QNetworkRequest request(QUrl(workerUrl_ + QStringLiteral("/stt-token")));
        request.setSslConfiguration(ssl);
        if (accessTokenGetter_) {
            const std::optional<QString> accessToken = co_await accessTokenGetter_();
            if (accessToken)
                request.setRawHeader("Authorization", "Bearer " + accessToken->toUtf8());
        }
        const std::unique_ptr<QNetworkReply> reply(http.get(request));
        auto finishing = qCoro(reply.get()).waitForFinished(timeout_);
        const bool finished = co_await std::move(finishing);
        if (!finished) {
            reply->abort();
            throw std::runtime_error(
                QStringLiteral("no answer within %1 ms").arg(timeout_.count()).toStdString());
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid())
            throw std::runtime_error(reply->errorString().toStdString());
        if (status.toInt() != 200) {
            logger_->warning(QStringLiteral("STT: temp token request failed (%1)").arg(status.toInt()));
            co_return std::nullopt;
        }
        co_return decode(reply->readAll());
    } catch (...) {
        logger_->warning(QStringLiteral("STT: temp token fetch error: ")
                         + describeException(std::current_exception()));
    }
    co_return std::nullopt;
}

SttTokenClient::Answer SttTokenClient::decode(const QByteArray &body)
{
    const auto json = nlohmann::ordered_json::parse(body.toStdString());
    if (!json.is_object())
        throw std::invalid_argument("the token answer is not a JSON object");
    Answer answer;
    answer.lifetime = kDefaultLifetime;
    if (const auto token = json.find("token"); token != json.end() && !token->is_null())
        answer.token = QString::fromStdString(token->get<std::string>());
    if (const auto expiresIn = json.find("expiresIn"); expiresIn != json.end() && !expiresIn->is_null())
        answer.lifetime = std::chrono::seconds(expiresIn->get<std::int64_t>());
    return answer;
}

} // namespace orvane
