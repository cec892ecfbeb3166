#pragma once

#include "core/logging/app_logger.h"
#include "core/providers/core_providers.h"

#include <QCoroTask>
#include <QSslConfiguration>

#include <chrono>
#include <memory>
#include <optional>

namespace orvane {

// Asks the backend worker for a short-lived recognition token ("/stt-token"), which lets the client
// connect to the recognition service directly instead of through the relay.
class SttTokenClient
{
public:
    struct Answer
    {
        // Absent when the worker sent none.
        std::optional<QString> token{};
        std::chrono::seconds lifetime{0};
    };

    // Used when the worker does not say how long the token lives.
    static constexpr std::chrono::seconds kDefaultLifetime{110};

    SttTokenClient(QString workerUrl, AccessTokenGetter accessTokenGetter, std::shared_ptr<AppLogger> logger,
                   std::chrono::milliseconds timeout);

    // Nothing when the request fails, is refused or does not answer within the time-out; each such
    // failure is logged here and never thrown.
    QCoro::Task<std::optional<Answer>> fetch(QSslConfiguration ssl);

    // The worker's JSON answer; throws std::exception when it is not a JSON object of the agreed shape.
    static Answer decode(const QByteArray &body);

private:
    QString workerUrl_;
    AccessTokenGetter accessTokenGetter_;
    std::shared_ptr<AppLogger> logger_;
    std::chrono::milliseconds timeout_;
};

} // namespace orvane
