/*
 * Waits on a local port for the browser to bring back the result of a sign-in. listen() comes
 * first, then redirectUri() can be handed out; each accepted connection gathers its request in
 * readRequest() until the head is complete. A matching redirect, a wrong state, a timeout and
 * cancel() all meet in finish(), which keeps the first outcome, closes the server and emits
 * ended(). waitForRedirect() turns the stored outcome into a return value or an exception, so the
 * outcome may also come before the wait begins.
 */
#include "services/auth/loopback_redirect_receiver.h"

#include <QCoroSignal>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <stdexcept>

namespace orvane {

namespace {

// A browser sends its request at once; a connection that says nothing is not a browser.
constexpr std::chrono::milliseconds kRequestBound{std::chrono::seconds(10)};
// A redirect's request head is well under a kilobyte; anything far larger is not one.
constexpr qsizetype kMaxRequestHead = 16 * 1024;
// Names the dynamic property that keeps an unfinished request on its own socket, so connections do
// not mix and the text goes away with the socket.
constexpr auto kBufferProperty = "orvaneRequestHead";

const char kDonePage[]
    = "<!doctype html><html><head><meta charset=\"utf-8\"><title>Orvane</title></head>"
      "<body style=\"font-family:sans-serif;text-align:center;margin-top:15%\">"
      "<h2>You're signed in to Orvane.</h2><p>You can close this window.</p></body></html>";
const char kRefusedPage[] = "<!doctype html><html><head><meta charset=\"utf-8\"><title>Orvane</title></head>"
                            "<body style=\"font-family:sans-serif;text-align:center;margin-top:15%\">"
                            "<h2>This sign-in could not be finished.</h2>"
                            "<p>You can close this window and try again in Orvane.</p></body></html>";

void answer(QTcpSocket *socket, const char *status, const QByteArray &page)
{
    socket->write(
        QByteArrayLiteral("HTTP/1.1 ") + status
        + "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nContent-Length: "
        + QByteArray::number(page.size()) + "\r\nConnection: close\r\n\r\n" + page);
    // Closes only after the pending bytes are written, so the page is not cut off.
    socket->disconnectFromHost();
}

} // namespace

LoopbackRedirectReceiver::LoopbackRedirectReceiver(QByteArray expectedState, QObject *parent)
    : QObject(parent)
    , expectedState_(std::move(expectedState))
{
    connect(&server_, &QTcpServer::newConnection, this, &LoopbackRedirectReceiver::accept);
}

void LoopbackRedirectReceiver::listen()
{
    if (!server_.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("no loopback port for the browser's answer: "
                                 + server_.errorString().toStdString());
}

QString LoopbackRedirectReceiver::redirectUri() const
{
    // The port is 0 unless the server is listening, so call this after listen() and before
    // finish() closes the server.
    return QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort());
}

void LoopbackRedirectReceiver::accept()
{
    while (QTcpSocket *socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        // The time runs from the acceptance, so data that trickles in does not extend it. With the
        // socket as context, nothing fires after its deletion.
        QTimer::singleShot(kRequestBound, socket, [socket] { socket->abort(); });
    }
}

void LoopbackRedirectReceiver::readRequest(QTcpSocket *socket)
{
    QByteArray head = socket->property(kBufferProperty).toByteArray() + socket->readAll();
    if (head.size() > kMaxRequestHead) {
        socket->abort();
        return;
    }
    if (!head.contains("\r\n\r\n")) {
        socket->setProperty(kBufferProperty, head);
        return;
    }
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    // In "GET /?code=a&state=b HTTP/1.1" the second word has no host, so one is put before it to
    // form a full URL. A missing word reads as empty and ends in the 404 below.
    const QUrl target(QStringLiteral("http://127.0.0.1") + QString::fromLatin1(requestLine.value(1)));
    if (requestLine.value(0) != "GET" || target.path() != QLatin1String("/")) {
        answer(socket, "404 Not Found", QByteArray());
        return;
    }
    // Closing the server does not close connections it already accepted, so a request can still
    // come in after the outcome is fixed.
    if (ended_) {
        answer(socket, "410 Gone", kRefusedPage);
        return;
    }
    const QUrlQuery query(target);
    if (query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded).toUtf8() != expectedState_) {
        // A redirect this sign-in did not ask for (another tab, or a forged link): refused, and the
        // sign-in ends, since its code cannot be trusted.
        answer(socket, "400 Bad Request", kRefusedPage);
        finish(std::nullopt, QStringLiteral("the browser's answer did not belong to this sign-in"));
        return;
    }
    Redirect redirect{query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded),
                      query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded)};
    // A redirect without a code is an outcome too: waitForRedirect() returns it rather than
    // throwing, so its caller must check for an empty code.
    answer(socket, "200 OK", redirect.code.isEmpty() ? kRefusedPage : kDonePage);
    finish(std::move(redirect), QString());
}

QCoro::Task<LoopbackRedirectReceiver::Redirect>
LoopbackRedirectReceiver::waitForRedirect(std::chrono::milliseconds timeout)
{
    if (!ended_) {
        const auto ended = co_await qCoro(this, &LoopbackRedirectReceiver::ended, timeout);
        if (!ended)
            finish(std::nullopt,
                   QStringLiteral("no answer from the browser within %1 s")
                       .arg(std::chrono::duration_cast<std::chrono::seconds>(timeout).count()));
    }
    if (!redirect_)
        throw std::runtime_error(failure_.toStdString());
    // Returns a copy, so the stored redirect stays whole for a later call.
    co_return Redirect(*redirect_);
}

void LoopbackRedirectReceiver::cancel()
{
    finish(std::nullopt, QStringLiteral("the sign-in was cancelled"));
}

void LoopbackRedirectReceiver::finish(std::optional<Redirect> redirect, QString failure)
{
    if (ended_)
        return;
    // The flag and the outcome are stored before ended() is emitted, because the signal can resume
    // waitForRedirect(), which reads them.
    ended_ = true;
    server_.close();
    redirect_ = std::move(redirect);
    failure_ = std::move(failure);
    emit ended();
}

} // namespace orvane
