/*
 * Serves scripted answers over plain TCP sockets, driven by the Qt event loop. accept() gathers
 * the bytes of a connection until parseRequest() finds a whole request, which is then recorded,
 * announced by signal and passed to the handler for its path. The handler's answer is sent after
 * its delay: the head in one go, the body through writePaced(), which also closes the connection.
 * Nothing blocks, so the thread that owns the server has to keep its event loop running while a
 * client waits.
 */
#include "fakes/fake_http_server.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace orvane::fakes {

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Parses what has arrived so far; empty until the head and the whole body are there.
std::optional<RecordedRequest> parseRequest(const QByteArray &bytes)
{
    const qsizetype headEnd = bytes.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return std::nullopt;
    // Splitting at the line feed leaves a carriage return on each line, which the trimming below
    // removes.
    const QList<QByteArray> lines = bytes.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() < 2)
        return std::nullopt;

    RecordedRequest request;
    request.method = requestLine.at(0);
    const QByteArray target = requestLine.at(1);
    // Handlers are matched on the path alone: "/a?b=1" gives path "/a" and query "b=1".
    const qsizetype question = target.indexOf('?');
    request.path = QString::fromUtf8(question < 0 ? target : target.left(question));
    request.query = question < 0 ? QString() : QString::fromUtf8(target.mid(question + 1));
    // A request without Content-Length counts as having no body, so it is complete as soon as its
    // head is.
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.rawHeaders.append({name, value});
        if (name == "content-length")
            contentLength = value.toLongLong();
    }
    const qsizetype bodyStart = headEnd + 4;
    // With the blank line at offset 100 the body starts at 104, so a Content-Length of 10 needs
    // 114 bytes before the request counts as complete.
    if (bytes.size() - bodyStart < contentLength)
        return std::nullopt;
    request.body = bytes.mid(bodyStart, contentLength);
    return request;
}

QByteArray responseHead(const ScriptedResponse &response)
{
    QByteArray head
        = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    for (const auto &[name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    // The full body size is announced even when cutAfterBytes stops the body earlier, so the
    // client can tell that it was truncated.
    if (!response.omitContentLength)
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    return head;
}

// Writes the body from `offset` on, one piece per pause, and closes the connection where the response
// says it is cut or once the body is out.
void writePaced(QTcpSocket *socket, const ScriptedResponse &response, qsizetype offset)
{
    // A negative cut means the whole body, and one beyond the body's size is limited to it. A cut
    // of 0 sends the head alone.
    const qsizetype end = response.cutAfterBytes >= 0 ? std::min(response.cutAfterBytes, response.body.size())
                                                      : response.body.size();
    // Without a pause chunkBytes is ignored and the rest goes out at once. With a pause and the
    // default 16384, a body of 40000 bytes goes out as 16384, 16384 and 7232.
    const qsizetype piece = response.chunkPause.count() > 0 ? response.chunkBytes : end - offset;
    socket->write(response.body.mid(offset, std::min(piece, end - offset)));
    offset += std::min(piece, end - offset);
    if (offset >= end) {
        // disconnectFromHost() lets written data drain before closing, so the last piece still
        // arrives.
        socket->disconnectFromHost();
        return;
    }
    // The socket is the timer's context object, so a pending piece is dropped if the client leaves
    // and the socket is deleted. The response is captured by value because the caller's copy is
    // gone by then.
    QTimer::singleShot(response.chunkPause, socket,
                       [socket, response, offset] { writePaced(socket, response, offset); });
}

} // namespace

QByteArray RecordedRequest::header(const QByteArray &lowerCaseName) const
{
    // The first of several equal headers wins. A missing header and one with an empty value both
    // give an empty result.
    for (const auto &[name, value] : rawHeaders)
        if (name == lowerCaseName)
            return value;
    return {};
}

ScriptedResponse ScriptedResponse::json(const QByteArray &body, int status)
{
    ScriptedResponse response;
    response.status = status;
    response.body = body;
    response.headers = {{"Content-Type", "application/json"}};
    return response;
}

FakeHttpServer::FakeHttpServer(QObject *parent)
    : QObject(parent)
{
    connect(&server_, &QTcpServer::newConnection, this, &FakeHttpServer::accept);
}

void FakeHttpServer::start()
{
    if (!server_.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("fake HTTP server cannot listen: " + server_.errorString().toStdString());
}

QString FakeHttpServer::origin() const
{
    // The port is 0 until start() has succeeded, so ask for the address after that.
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void FakeHttpServer::setHandler(const QString &path, Handler handler)
{
    // Replaces an earlier handler for the path. The lookup happens per request, so a test may
    // change answers while the server runs.
    handlers_[path] = std::move(handler);
}

void FakeHttpServer::respondWith(const QString &path, ScriptedResponse response)
{
    setHandler(path, [response](const RecordedRequest &) { return response; });
}

QList<RecordedRequest> FakeHttpServer::requestsTo(const QString &path) const
{
    QList<RecordedRequest> matching;
    for (const auto &request : requests_)
        if (request.path == path)
            matching.append(request);
    return matching;
}

void FakeHttpServer::accept()
{
    while (QTcpSocket *socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // A request may arrive over several reads; the shared buffer collects them and lives as
        // long as the lambda that holds it.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const auto request = parseRequest(*buffer);
            if (!request)
                return;
            // This removes the readyRead link alone; the deleteLater link has the socket itself as
            // receiver and stays.
            socket->disconnect(this); // one request per connection
            // Recording and signalling come before the lookup, so requests that end in a 404 or a
            // dropped connection are recorded too, and a directly connected slot can still set the
            // handler for this very request.
            requests_.append(*request);
            emit requestReceived(*request);
            const auto handler = handlers_.find(request->path);
            const ScriptedResponse response
                = handler != handlers_.end() ? handler->second(*request) : ScriptedResponse{.status = 404};
            QTimer::singleShot(response.delay, socket, [socket, response] {
                // abort() closes at once, so the client gets no status line at all.
                if (response.dropConnection) {
                    socket->abort();
                    return;
                }
                socket->write(responseHead(response));
                writePaced(socket, response, 0);
            });
        });
    }
}

} // namespace orvane::fakes
