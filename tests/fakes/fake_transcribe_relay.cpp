/*
 * Stands between the app and the fake recognition service on a single port. decide() sorts each
 * request head, and an accepted upgrade reaches relay(), which checks the token, opens a second
 * WebSocket upstream and copies frames both ways until one side closes. start() has to run before
 * origin() gives a usable address, since the port is picked when listening begins.
 */
#include "fakes/fake_transcribe_relay.h"

#include <QUrl>
#include <QWebSocketHandshakeOptions>

#include <memory>

namespace orvane::fakes {

namespace {

// The recognition parameters exactly as the client sent them, less its access token.
QString withoutToken(const QString &query)
{
    // Whole pairs are dropped while order and percent-encoding stay as sent: "a=1&token=x&b=2"
    // becomes "a=1&b=2".
    QStringList kept;
    for (const QString &pair : query.split(QLatin1Char('&')))
        if (!pair.startsWith(QLatin1String("token=")))
            kept.append(pair);
    return kept.join(QLatin1Char('&'));
}

// Decodes the value of the first token pair. Without such a pair the result is nullopt, which
// compares unequal to any required token, so relay() turns that client away too.
std::optional<QString> tokenOf(const QString &query)
{
    for (const QString &pair : query.split(QLatin1Char('&')))
        if (pair.startsWith(QLatin1String("token=")))
            return QUrl::fromPercentEncoding(pair.mid(6).toUtf8());
    return std::nullopt;
}

} // namespace

FakeTranscribeRelay::FakeTranscribeRelay(FakeSttServer &upstream, QObject *parent)
    : QObject(parent)
    , upstream_(upstream)
    , front_([this](const UpgradeRequest &request) { return decide(request); }, {})
{
    // Registered up front, because relay() presents this same key for each upstream connection.
    upstream_.acceptApiKey(kWorkerKey);
    connect(&front_, &FakeWebSocketFront::accepted, this, &FakeTranscribeRelay::relay);
}

void FakeTranscribeRelay::start()
{
    front_.start();
}

QString FakeTranscribeRelay::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(front_.port());
}

FrontDecision FakeTranscribeRelay::decide(const UpgradeRequest &request)
{
    // The empty decision means accept without delay. A plain HTTP request for the same path is not
    // an upgrade and falls through to the branches below.
    if (request.isUpgrade && request.path == QLatin1String("/transcribe"))
        return {};
    if (httpPort_ != 0)
        return {.action = FrontDecision::Action::forward, .forwardPort = httpPort_};
    return {.action = FrontDecision::Action::refuse, .status = 404};
}

void FakeTranscribeRelay::relay(QWebSocket *client, const UpgradeRequest &request)
{
    upgrades_.append(request);
    client->setParent(this);
    if (requiredToken_ && tokenOf(request.query) != requiredToken_) {
        // Refused the way the worker does it: the upgrade succeeds and the close follows at once, often
        // in the same packet as the handshake's answer.
        client->close(QWebSocketProtocol::CloseCode(4401), QStringLiteral("access token expired"));
        return;
    }

    // A child of the client socket, so it is destroyed along with it.
    auto *service = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, client);
    // Frames from the app that arrive before the service answered wait here, in order.
    auto pending = std::make_shared<QList<std::pair<bool, QByteArray>>>();
    // Both lambdas share the queue through the shared_ptr, which keeps it alive after relay()
    // returns. The flag remembers whether a frame was binary or text, so it leaves as the same
    // kind.
    auto forward = [service, pending](bool binary, const QByteArray &bytes) {
        if (service->state() != QAbstractSocket::ConnectedState) {
            pending->append({binary, bytes});
            return;
        }
        if (binary)
            service->sendBinaryMessage(bytes);
        else
            service->sendTextMessage(QString::fromUtf8(bytes));
    };
    connect(client, &QWebSocket::binaryMessageReceived, service,
            [forward](const QByteArray &bytes) { forward(true, bytes); });
    connect(client, &QWebSocket::textMessageReceived, service,
            [forward](const QString &text) { forward(false, text.toUtf8()); });
    // Empties the queue in arrival order once the service answers; from then on forward() sends
    // directly.
    connect(service, &QWebSocket::connected, service, [service, pending] {
        for (const auto &[binary, bytes] : std::as_const(*pending)) {
            if (binary)
                service->sendBinaryMessage(bytes);
            else
                service->sendTextMessage(QString::fromUtf8(bytes));
        }
        pending->clear();
    });
    connect(service, &QWebSocket::textMessageReceived, client, &QWebSocket::sendTextMessage);
    // The two disconnect handlers mirror each other: the service's close code and reason reach the
    // app, and an app that leaves ends the upstream connection.
    connect(service, &QWebSocket::disconnected, client,
            [client, service] { client->close(service->closeCode(), service->closeReason()); });
    connect(client, &QWebSocket::disconnected, service, [service] { service->close(); });

    QWebSocketHandshakeOptions options;
    // The key travels as the second offered subprotocol, after the word "token", and not in the
    // query.
    options.setSubprotocols({QStringLiteral("token"), kWorkerKey});
    service->open(QUrl(upstream_.origin() + QStringLiteral("/v1/listen?") + withoutToken(request.query)),
                  options);
}

} // namespace orvane::fakes
