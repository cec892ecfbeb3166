/*
 * Runs scripted recognition sessions over WebSockets and records what each client sends. The front
 * asks decide() about each upgrade and hands accepted sockets to adopt(), which adds a connection
 * record and ties the socket's signals to it. The record's position is the index used by the
 * signals and by send(), closeConnection() and drop(). Records stay in place after a connection
 * ends, so indexes remain valid and a test can inspect a closed session.
 */
#include "fakes/fake_stt_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::fakes {

FakeSttServer::FakeSttServer(QObject *parent)
    : QObject(parent)
    , front_([this](const UpgradeRequest &request) { return decide(request); }, {QStringLiteral("token")})
{
    connect(&front_, &FakeWebSocketFront::accepted, this, &FakeSttServer::adopt);
}

void FakeSttServer::start(const std::optional<QSslConfiguration> &tls)
{
    front_.start(tls);
}

QString FakeSttServer::origin() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(front_.isSecure() ? "wss" : "ws").arg(front_.port());
}

FrontDecision FakeSttServer::decide(const UpgradeRequest &request)
{
    ++upgradesSeen_;
    int status = 0;
    // The order matters: a wrong path gives 404 even while refusals are scripted, and a scripted
    // refusal wins over valid credentials.
    if (!request.isUpgrade || request.path != QLatin1String("/v1/listen")) {
        status = 404;
    } else if (refuseStatus_ != 0) {
        status = refuseStatus_;
    } else if (!tempTokens_.isEmpty() || !apiKeys_.isEmpty()) {
        const QByteArray authorization = request.header("authorization");
        const QStringList protocols = request.protocols();
        // "Bearer " is 7 characters long, so the token starts at offset 7.
        const bool byToken = authorization.startsWith("Bearer ")
            && tempTokens_.contains(QString::fromUtf8(authorization.mid(7)));
        // A key counts when exactly two subprotocols are offered, "token" first and the key
        // second.
        const bool byKey = protocols.size() == 2 && protocols.at(0) == QLatin1String("token")
            && apiKeys_.contains(protocols.at(1));
        if (!byToken && !byKey)
            status = 401;
    }
    // Status 0 stands for no objection; anything else is the HTTP status of the refusal.
    if (status != 0) {
        refused_.append(request);
        return {.action = FrontDecision::Action::refuse, .status = status};
    }
    return {.action = FrontDecision::Action::accept, .delay = handshakeDelay_};
}

void FakeSttServer::adopt(QWebSocket *socket, const UpgradeRequest &request)
{
    // Taken before the record is added, so it equals the new record's position: 0 for the first
    // connection.
    const int index = int(connections_.size());
    auto record = std::make_unique<FakeSttConnection>();
    record->request = request;
    record->socket = socket;
    connections_.push_back(std::move(record));
    // As a child the socket is deleted with the server if it is still open; otherwise the
    // disconnected slot below deletes it.
    socket->setParent(this);
    connect(socket, &QWebSocket::binaryMessageReceived, this, [this, index](const QByteArray &bytes) {
        FakeSttConnection &record = *connections_.at(index);
        if (keepAudio_)
            record.audio += bytes;
        // The counters grow even when the audio itself is not kept.
        record.audioBytes += bytes.size();
        ++record.audioFrames;
        emit audioReceived(index);
    });
    connect(socket, &QWebSocket::textMessageReceived, this,
            [this, index](const QString &text) { onText(index, text); });
    // The flag is set before the signal, so listeners already see the connection as closed.
    // deleteLater() is needed because the socket is still emitting; its pointer in the record
    // turns null only once that deletion has run, so test the flag rather than the pointer.
    connect(socket, &QWebSocket::disconnected, this, [this, index, socket] {
        connections_.at(index)->disconnected = true;
        socket->deleteLater();
        emit connectionClosed(index);
    });
    emit connectionOpened(index);
}

void FakeSttServer::onText(int index, const QString &text)
{
    FakeSttConnection &connection = *connections_.at(index);
    connection.texts.append(text);
    // Text that is not a JSON object gives an empty type, so it is recorded and signalled without
    // further effect.
    const QString type
        = QJsonDocument::fromJson(text.toUtf8()).object().value(QLatin1String("type")).toString();
    if (type == QLatin1String("KeepAlive"))
        ++connection.keepAlives;
    if (type == QLatin1String("CloseStream")) {
        connection.closeStreamReceived = true;
        if (onCloseStream_ == OnCloseStream::answerAndClose) {
            // The final messages are sent before the close starts, since nothing can be sent after
            // it. With stall the flag above is the sole effect.
            for (const QString &message : std::as_const(finalMessages_))
                send(index, message);
            closeConnection(index, QWebSocketProtocol::CloseCodeNormal);
        }
    }
    // Emitted last, so a listener finds the record updated and any scripted answer already sent.
    emit textReceived(index, text);
}

void FakeSttServer::send(int index, const QString &text)
{
    // Does nothing once the socket has been deleted, but an index without a record makes at()
    // throw std::out_of_range. The three methods below behave the same way.
    if (QWebSocket *socket = connections_.at(index)->socket)
        socket->sendTextMessage(text);
}

void FakeSttServer::sendBinary(int index, const QByteArray &bytes)
{
    if (QWebSocket *socket = connections_.at(index)->socket)
        socket->sendBinaryMessage(bytes);
}

void FakeSttServer::closeConnection(int index, int code, const QString &reason)
{
    if (QWebSocket *socket = connections_.at(index)->socket)
        socket->close(QWebSocketProtocol::CloseCode(code), reason);
}

void FakeSttServer::drop(int index)
{
    if (QWebSocket *socket = connections_.at(index)->socket)
        socket->abort();
}

QString FakeSttServer::results(const QString &transcript, bool isFinal)
{
    // Each message carries a single alternative with a fixed confidence; the transcript and the
    // final flag are what a test can vary.
    const QJsonObject alternative{{QStringLiteral("transcript"), transcript},
                                  {QStringLiteral("confidence"), 0.98}};
    const QJsonObject message{
        {QStringLiteral("type"), QStringLiteral("Results")},
        {QStringLiteral("channel"), QJsonObject{{QStringLiteral("alternatives"), QJsonArray{alternative}}}},
        {QStringLiteral("is_final"), isFinal},
    };
    return QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

} // namespace orvane::fakes
