#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QWebSocketServer>

#include <chrono>
#include <functional>
#include <optional>

namespace orvane::fakes {

// The head of one HTTP request as it reached a front, before any answer. Header names are lower-cased.
struct UpgradeRequest
{
    QString path;
    QString query; // raw, still percent-encoded
    QList<QPair<QByteArray, QByteArray>> headers;
    bool isUpgrade = false;

    QByteArray header(const QByteArray &lowerCaseName) const;
    // The offered WebSocket subprotocols, in order.
    QStringList protocols() const;
};

// What a front does with one request.
struct FrontDecision
{
    enum class Action { accept, refuse, forward };

    Action action = Action::accept;
    int status = 0; // refuse: the HTTP status answered instead of the upgrade
    std::chrono::milliseconds delay{0}; // accept: wait this long before answering the upgrade
    quint16 forwardPort = 0; // forward: pipe the connection unchanged to 127.0.0.1:<port>
};

// A listening socket on 127.0.0.1 (plain or TLS) that reads each request's head, asks its owner what to
// do, and then completes the WebSocket upgrade, refuses it with an HTTP status, or pipes the connection
// to another local server. Shared by the fake recognition service and the fake worker's relay.
class FakeWebSocketFront final : public QObject
{
    Q_OBJECT

public:
    using Decide = std::function<FrontDecision(const UpgradeRequest &)>;

    FakeWebSocketFront(Decide decide, QStringList supportedProtocols, QObject *parent = nullptr);

    // Throws std::runtime_error when no port could be opened. With a configuration, speaks TLS.
    void start(const std::optional<QSslConfiguration> &tls = std::nullopt);
    quint16 port() const;
    bool isSecure() const { return secure_; }

signals:
    void accepted(QWebSocket *socket, const orvane::fakes::UpgradeRequest &request);

private:
    void acceptPending();
    void readHead(QTcpSocket *socket);
    void forward(QTcpSocket *socket, quint16 port);

    Decide decide_;
    std::unique_ptr<QTcpServer> server_;
    QWebSocketServer webSockets_;
    QList<QPair<quint16, UpgradeRequest>> upgrading_; // by the client's port
    bool secure_ = false;
};

} // namespace orvane::fakes
