#include "services/stt/web_socket_calls.h"

#include <QCoroSignal>
#include <QTimer>
#include <QWebSocketHandshakeOptions>

namespace orvane {

namespace {

// Waits for the socket to open, fail or go, whichever comes first, and resumes the waiting coroutine
// right inside that signal. QCoro's signal awaiting resumes through a queued call instead, and by then the
// frames and the close that came in the same read as the handshake answer have been delivered to nobody.
struct OpenWait
{
    std::coroutine_handle<> waiting;
    bool settled = false;
    bool timedOut = false;
    QList<QMetaObject::Connection> connections;

    void settle(bool byTimeout)
    {
        if (settled)
            return;
        settled = true;
        timedOut = byTimeout;
        for (const auto &connection : std::as_const(connections))
            QObject::disconnect(connection);
        if (waiting)
            std::exchange(waiting, {}).resume();
    }
};

// What `co_await` sees: awaiters may be copied on the way, so this one only points at the shared wait.
struct OpenAwaiter
{
    std::shared_ptr<OpenWait> wait;

    bool await_ready() const noexcept { return wait->settled; }
    void await_suspend(std::coroutine_handle<> coroutine) const noexcept { wait->waiting = coroutine; }
    void await_resume() const noexcept { }
};

} // namespace

std::shared_ptr<QWebSocket> makeWebSocket()
{
    return std::shared_ptr<QWebSocket>(new QWebSocket(), [](QWebSocket *socket) {
        // Nobody listens any more; the socket closes itself when it is destroyed.
        socket->disconnect();
        socket->deleteLater();
    });
}

QCoro::Task<> openWebSocket(std::shared_ptr<QWebSocket> socket, QNetworkRequest request,
                            QStringList protocols, std::chrono::milliseconds timeout)
{
    auto wait = std::make_shared<OpenWait>();
    const std::weak_ptr<OpenWait> weak = wait;
    const auto settle = [weak] {
        if (const auto alive = weak.lock())
            alive->settle(false);
    };
    QWebSocket *raw = socket.get();
    wait->connections = {
        QObject::connect(raw, &QWebSocket::connected, raw, settle),
        QObject::connect(raw, &QWebSocket::disconnected, raw, settle),
        QObject::connect(raw, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), raw, settle),
    };
    // A single-shot timer of Qt's own, so that nothing waited on is deleted inside its own signal.
    QTimer::singleShot(timeout, raw, [weak] {
        if (const auto alive = weak.lock())
            alive->settle(true);
    });

    QWebSocketHandshakeOptions options;
    options.setSubprotocols(protocols);
    socket->open(request, options);
    const OpenAwaiter opened{wait}; // a named local: g++ 12 mishandles aggregate temporaries in co_await
    co_await opened;

    if (wait->timedOut) {
        socket->abort();
        throw WebSocketOpenError(
            QStringLiteral("the connection did not open within %1 ms").arg(timeout.count()).toStdString());
    }
    if (socket->state() != QAbstractSocket::ConnectedState) {
        const QString why = socket->errorString().isEmpty()
            ? QStringLiteral("the connection closed while opening")
            : socket->errorString();
        throw WebSocketOpenError(why.toStdString());
    }
}

QCoro::Task<> closeWebSocket(std::shared_ptr<QWebSocket> socket, std::chrono::milliseconds timeout)
{
    if (socket->state() == QAbstractSocket::UnconnectedState)
        co_return;
    socket->close();
    if (socket->state() == QAbstractSocket::UnconnectedState)
        co_return;
    auto closing = qCoro(socket.get(), &QWebSocket::disconnected, timeout);
    const auto closed = co_await std::move(closing);
    if (!closed.has_value())
        socket->abort();
}

} // namespace orvane
