#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>
#include <memory>

class QNetworkAccessManager;

namespace orvane {

// The language-model service's own HTTP client: one base address, default headers, a bound on
// connecting and one on silence while waiting for the answer, no retries and no redirects (a bearer
// token is never carried to another address).
class LlmHttpClient
{
public:
    struct Timeouts
    {
        // Until the request has gone out: connecting, the TLS handshake, sending.
        std::chrono::milliseconds connect{std::chrono::seconds(10)};
        // Without a byte from the peer once the request is out.
        std::chrono::milliseconds receive{std::chrono::seconds(30)};
    };
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    LlmHttpClient(QString baseUrl, Headers defaultHeaders, Timeouts timeouts);
    ~LlmHttpClient();
    LlmHttpClient(const LlmHttpClient &) = delete;
    LlmHttpClient &operator=(const LlmHttpClient &) = delete;

    // POSTs `body` to the base address + `path` with the default headers and then `headers`. Gives the
    // answer's body when its status is 2xx; throws LlmHttpError on a transport failure, a time-out or any
    // other status. The client must outlive the returned task.
    QCoro::Task<QByteArray> post(QString path, QByteArray body, Headers headers = {});

private:
    QString baseUrl_;
    Headers defaultHeaders_;
    Timeouts timeouts_;
    std::unique_ptr<QNetworkAccessManager> network_;
};

} // namespace orvane
