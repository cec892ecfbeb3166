#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <chrono>
#include <memory>

class QNetworkAccessManager;

namespace orvane {

// The error reporter's own HTTP client for the backend's intake: JSON bodies, no credentials, no
// redirects, 10 s to connect and 15 s of silence at most while waiting for the answer.
class ErrorUploadClient
{
public:
    static constexpr std::chrono::seconds kConnectTimeout{10};
    static constexpr std::chrono::seconds kReceiveTimeout{15};

    explicit ErrorUploadClient(QString baseUrl);
    ~ErrorUploadClient();
    ErrorUploadClient(const ErrorUploadClient &) = delete;
    ErrorUploadClient &operator=(const ErrorUploadClient &) = delete;

    // POSTs `body` to the base address + "/errors" and gives the answer's HTTP status. Throws
    // ErrorUploadError when no answer came (no connection, a time-out, a dropped connection). An upload
    // under way finishes even when the client goes first.
    QCoro::Task<int> postErrors(QByteArray body);

private:
    QString baseUrl_;
    std::shared_ptr<QNetworkAccessManager> network_;
};

} // namespace orvane
