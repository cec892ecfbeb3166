#include "services/stt/server/speech_server_client.h"

#include "core/network/owned_reply.h"
#include "core/utils/reply_timeouts.h"
#include "core/utils/text_cut.h"
#include "services/stt/server/speech_server_codec.h"
#include "services/stt/server/speech_server_error.h"

#include <QCoroNetworkReply>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace orvane {

namespace {

// A refusal's message goes into the log; a whole error page would drown it.
constexpr qsizetype kMaxErrorTextUnits = 300;

QHttpPart formField(const QByteArray &name, const QByteArray &value)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=\"" + name + '"');
    part.setBody(value);
    return part;
}

QHttpPart wavFile(const QByteArray &wav)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QByteArrayLiteral("form-data; name=\"file\"; filename=\"dictation.wav\""));
    part.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("audio/wav"));
    part.setBody(wav);
    return part;
}

} // namespace

SpeechServerClient::SpeechServerClient(Options options)
    : options_(std::move(options))
    , network_(std::make_unique<QNetworkAccessManager>())
{
    network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

SpeechServerClient::~SpeechServerClient() = default;

QCoro::Task<QString> SpeechServerClient::transcribe(QByteArray wav, QString language)
{
    const QUrl url(options_.origin + QLatin1String(kPath));
    QNetworkRequest request(url);
    if (!options_.key.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + options_.key.toUtf8());

    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    form->append(formField("model", options_.model.toUtf8()));
    form->append(formField("response_format", "json"));
    if (!language.isEmpty())
        form->append(formField("language", language.toUtf8()));
    form->append(wavFile(wav));

    const OwnedReply reply(network_->post(request, form));
    form->setParent(reply.get());
    const ReplyTimeouts bounds(reply.get(), options_.timeouts.connect, options_.timeouts.answer);
    co_await reply.get();

    const QString what = QStringLiteral("POST %1: ").arg(url.toDisplayString(QUrl::RemoveUserInfo));
    switch (bounds.expired()) {
    case ReplyTimeouts::Expired::connect:
        throw SpeechServerError(
            what + QStringLiteral("not sent within %1 ms").arg(options_.timeouts.connect.count()),
            {ConnectionCheck::Outcome::timedOut, 0});
    case ReplyTimeouts::Expired::receive:
        throw SpeechServerError(
            what + QStringLiteral("no answer within %1 ms").arg(options_.timeouts.answer.count()),
            {ConnectionCheck::Outcome::timedOut, 0});
    case ReplyTimeouts::Expired::none: break;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray body = reply->readAll();
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        QString text = QStringLiteral("HTTP %1").arg(status.toInt());
        if (const std::optional<QString> message = decodeSpeechServerError(body))
            text += QStringLiteral(": ") + cutToUtf16Length(*message, kMaxErrorTextUnits);
        throw SpeechServerError(what + text, ConnectionCheck::fromStatus(status.toInt()));
    }
    if (reply->error() != QNetworkReply::NoError)
        throw SpeechServerError(what + reply->errorString(), ConnectionCheck::fromTransportFailure(*reply));
    const std::optional<QString> text = decodeTranscriptionText(body);
    if (!text)
        throw SpeechServerError(what + QStringLiteral("the answer holds no \"text\""),
                                {ConnectionCheck::Outcome::failed, status.toInt()});
    co_return QString(*text);
}

} // namespace orvane
