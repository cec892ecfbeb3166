#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QWebSocket>

#include <chrono>
#include <memory>

namespace orvane {

// The connection opened ahead of the next dictation, the address it was opened with, and the timer that
// keeps it from idling out on the service's side.
class SttWarmSocket final : public QObject
{
    Q_OBJECT

public:
    explicit SttWarmSocket(std::chrono::milliseconds keepAliveInterval, QObject *parent = nullptr);

    bool exists() const { return socket_ != nullptr; }
    bool holds(const std::shared_ptr<QWebSocket> &socket) const { return socket && socket_ == socket; }

    // Takes `socket` (which may still be opening) as the warm socket for `address`.
    void keep(std::shared_ptr<QWebSocket> socket, QString address);
    // Hands the warm socket over when it is open and was opened for exactly `address`; it is then no
    // longer warm. Otherwise returns nothing and keeps it.
    std::shared_ptr<QWebSocket> adopt(const QString &address);
    // (Re)starts sending the keep-alive message every interval; a tick that finds the socket gone or
    // closed discards it instead.
    void startKeepAlive();
    void stopKeepAlive();
    // Stops the keep-alive, closes the socket (errors do not matter here) and forgets it.
    void discard();

private:
    void tick();

    QTimer keepAlive_;
    std::shared_ptr<QWebSocket> socket_;
    QString address_;
};

} // namespace orvane
