/*
 * Takes TCP connections, peeks at the request head and lets the decide callback choose what
 * happens. Accepted sockets are handed to a QWebSocketServer that does not listen itself; the
 * parsed request waits in upgrading_ until the handshake is done, so that the accepted signal can
 * carry it. Forwarded sockets are paired with a second socket and bytes are copied both ways.
 * Nothing listens until start() is called, and port() returns 0 before that.
 */
#include "fakes/fake_web_socket_front.h"

#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>

#include <stdexcept>

namespace orvane::fakes {

namespace {

std::optional<UpgradeRequest> parseHead(const QByteArray &bytes)
{
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    // The head ends at the blank line. Until that has arrived the result is nullopt, and
    // readHead() tries again when more bytes come.
    if (end < 0)
        return std::nullopt;
    QList<QByteArray> lines = bytes.left(end).split('\n');
    // Splitting at '\n' leaves a '\r' that trimmed() removes. "GET /a?b=1 HTTP/1.1" gives three
    // parts, the second being the target.
    const QList<QByteArray> start = lines.takeFirst().trimmed().split(' ');
    if (start.size() < 3)
        return std::nullopt;
    UpgradeRequest request;
    const QByteArray target = start.at(1);
    const QString decodedTarget = QString::fromUtf8(target);
    request.path = decodedTarget.section(QLatin1Char('?'), 0, 0);
    // Everything after the first question mark is kept, later ones included: "/a?b=1?c" gives the
    // path "/a" and the query "b=1?c".
    request.query = decodedTarget.section(QLatin1Char('?'), 1);
    for (const QByteArray &line : std::as_const(lines)) {
        const qsizetype colon = line.indexOf(':');
        // Only the first colon separates, so "Host: localhost:80" keeps "localhost:80" as its
        // value. Lines without a name before the colon are skipped.
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
    }
    request.isUpgrade = request.header("upgrade").toLower() == "websocket";
    return request;
}

} // namespace

// The first match wins. A missing header gives an empty array, from which protocols() makes an
// empty list.
QByteArray UpgradeRequest::header(const QByteArray &lowerCaseName) const
{
    for (const auto &[name, value] : headers)
        if (name == lowerCaseName)
            return value;
    return {};
}

QStringList UpgradeRequest::protocols() const
{
    QStringList offered;
    for (const QByteArray &entry : header("sec-websocket-protocol").split(','))
        if (!entry.trimmed().isEmpty())
            offered.append(QString::fromUtf8(entry.trimmed()));
    return offered;
}

FakeWebSocketFront::FakeWebSocketFront(Decide decide, QStringList supportedProtocols, QObject *parent)
    : QObject(parent)
    , decide_(std::move(decide))
    , webSockets_(QStringLiteral("fake"), QWebSocketServer::NonSecureMode)
{
    webSockets_.setSupportedSubprotocols(supportedProtocols);
    connect(&webSockets_, &QWebSocketServer::newConnection, this, [this] {
        while (QWebSocket *socket = webSockets_.nextPendingConnection()) {
            // The client's port links the finished WebSocket to the request recorded in
            // readHead(). The entry is removed as it is matched, so a later connection reusing
            // that port cannot pick up an old request.
            for (qsizetype i = 0; i < upgrading_.size(); ++i) {
                if (upgrading_.at(i).first != socket->peerPort())
                    continue;
                const UpgradeRequest request = upgrading_.takeAt(i).second;
                emit accepted(socket, request);
                break;
            }
        }
    });
}

void FakeWebSocketFront::start(const std::optional<QSslConfiguration> &tls)
{
    secure_ = tls.has_value();
    if (tls) {
        auto server = std::make_unique<QSslServer>();
        server->setSslConfiguration(*tls);
        server_ = std::move(server);
    } else {
        server_ = std::make_unique<QTcpServer>();
    }
    connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, &FakeWebSocketFront::acceptPending);
    // Port 0 lets the system choose a free port, which port() then reports.
    if (!server_->listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("fake front cannot listen: " + server_->errorString().toStdString());
}

quint16 FakeWebSocketFront::port() const
{
    return server_ ? server_->serverPort() : 0;
}

void FakeWebSocketFront::acceptPending()
{
    while (QTcpSocket *socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readHead(socket); });
        // Bytes that arrived before the connection above was made may not raise readyRead again,
        // so they are examined here.
        if (socket->bytesAvailable() > 0)
            readHead(socket);
    }
}

void FakeWebSocketFront::readHead(QTcpSocket *socket)
{
    // Only peeked: the WebSocket server or the forwarded peer reads the request itself.
    const auto request = parseHead(socket->peek(socket->bytesAvailable()));
    if (!request)
        return;
    // One decision per connection: without this, further bytes would run decide_ again on a socket
    // already handed on.
    socket->disconnect(this);
    const FrontDecision decision = decide_(*request);
    switch (decision.action) {
    case FrontDecision::Action::refuse:
        socket->readAll();
        socket->write("HTTP/1.1 " + QByteArray::number(decision.status)
                      + " Refused\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    case FrontDecision::Action::forward: forward(socket, decision.forwardPort); return;
    case FrontDecision::Action::accept:
        upgrading_.append({socket->peerPort(), *request});
        // Even a zero delay runs from the event loop, after readHead() has returned. With the
        // socket as context, the timer's call is dropped if the socket is destroyed first.
        QTimer::singleShot(decision.delay, socket, [this, socket] {
            socket->setParent(nullptr); // the WebSocket takes it over
            webSockets_.handleConnection(socket);
        });
        return;
    }
}

void FakeWebSocketFront::forward(QTcpSocket *socket, quint16 port)
{
    auto *peer = new QTcpSocket(socket);
    // The head was only peeked, so this first write passes it on along with whatever followed.
    // Bytes arriving before the peer is connected stay in the socket's buffer until then.
    connect(peer, &QTcpSocket::connected, socket, [socket, peer] { peer->write(socket->readAll()); });
    connect(socket, &QTcpSocket::readyRead, peer, [socket, peer] {
        if (peer->state() == QAbstractSocket::ConnectedState)
            peer->write(socket->readAll());
    });
    connect(peer, &QTcpSocket::readyRead, socket, [socket, peer] { socket->write(peer->readAll()); });
    connect(peer, &QTcpSocket::disconnected, socket, &QTcpSocket::disconnectFromHost);
    // Deleting the client socket also deletes the peer, which is its child.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    peer->connectToHost(QHostAddress::LocalHost, port);
}

} // namespace orvane::fakes
