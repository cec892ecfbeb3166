#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>

#include <chrono>
#include <functional>
#include <map>

namespace orvane::fakes {

// One request exactly as it arrived. Header names are lower-cased; `rawHeaders` keeps their order.
struct RecordedRequest
{
    QByteArray method;
    QString path; // without the query
    QString query; // the raw text after "?", still percent-encoded
    QList<QPair<QByteArray, QByteArray>> rawHeaders;
    QByteArray body;

    QByteArray header(const QByteArray &lowerCaseName) const;
};

// What the server does with one request.
struct ScriptedResponse
{
    int status = 200;
    QByteArray body{};
    QList<QPair<QByteArray, QByteArray>> headers{};
    std::chrono::milliseconds delay{0}; // wait this long before answering
    bool dropConnection = false; // close the connection instead of answering (after the delay)
    bool omitContentLength = false; // end the body by closing the connection
    // Send the body in pieces of `chunkBytes` with this pause between them (a slow peer).
    std::chrono::milliseconds chunkPause{0};
    qsizetype chunkBytes = 16 * 1024;
    qsizetype cutAfterBytes = -1; // close the connection once this many body bytes went out

    static ScriptedResponse json(const QByteArray &body, int status = 200);
};

// A plain HTTP/1.1 server on 127.0.0.1 with a port chosen by the OS, for tests of the app's network
// clients. Each path answers through a handler set by the test (404 when none); every request is
// recorded. One request per connection ("Connection: close").
class FakeHttpServer final : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<ScriptedResponse(const RecordedRequest &)>;

    explicit FakeHttpServer(QObject *parent = nullptr);

    // Throws std::runtime_error when no port could be opened.
    void start();
    quint16 port() const { return server_.serverPort(); }
    // "http://127.0.0.1:<port>"
    QString origin() const;

    void setHandler(const QString &path, Handler handler);
    // Answers every request on `path` with the same response.
    void respondWith(const QString &path, ScriptedResponse response);

    const QList<RecordedRequest> &requests() const { return requests_; }
    QList<RecordedRequest> requestsTo(const QString &path) const;

signals:
    void requestReceived(const orvane::fakes::RecordedRequest &request);

private:
    void accept();

    QTcpServer server_;
    std::map<QString, Handler> handlers_;
    QList<RecordedRequest> requests_;
};

} // namespace orvane::fakes
