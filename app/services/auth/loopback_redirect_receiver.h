#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <chrono>
#include <optional>

class QTcpSocket;

namespace orvane {

// The loopback end of a browser sign-in (RFC 8252): listens on 127.0.0.1 with a port the system picks,
// takes the one redirect that carries this sign-in's `state`, answers the browser with a short page, and
// stops listening. Other paths (a favicon) get 404 and the wait goes on.
class LoopbackRedirectReceiver final : public QObject
{
    Q_OBJECT

public:
    struct Redirect
    {
        // The authorization code, or an empty text when the browser brought an error instead.
        QString code;
        // Google's error word ("access_denied"), when there is one.
        QString error;
    };

    explicit LoopbackRedirectReceiver(QByteArray expectedState, QObject *parent = nullptr);

    // Throws std::runtime_error when no loopback port could be opened.
    void listen();
    // "http://127.0.0.1:<port>/"
    QString redirectUri() const;

    // The redirect, or throws std::runtime_error when the wait ran out, was cancelled, or the browser's
    // answer did not belong to this sign-in.
    QCoro::Task<Redirect> waitForRedirect(std::chrono::milliseconds timeout);
    void cancel();

signals:
    void ended();

private:
    void accept();
    void readRequest(QTcpSocket *socket);
    void finish(std::optional<Redirect> redirect, QString failure);

    QByteArray expectedState_;
    QTcpServer server_;
    bool ended_ = false;
    std::optional<Redirect> redirect_;
    QString failure_;
};

} // namespace orvane
