#pragma once

#include "core/network/connection_check.h"

#include <QCoroTask>
#include <QString>

#include <chrono>

namespace orvane {

// Tries a key for the cloud recognition service the way a dictation uses it: opens one recognition
// connection to `serviceUrl` ("wss://api.deepgram.com") with the key, and closes it again at once.
class CloudRecognitionCheck
{
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{std::chrono::seconds(10)};

    static QCoro::Task<ConnectionCheck> run(QString serviceUrl, QString key, QString language,
                                            std::chrono::milliseconds timeout = kDefaultTimeout);
};

} // namespace orvane
