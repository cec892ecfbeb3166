#pragma once

#include "core/errors/app_error.h"
#include "core/network/connection_check.h"

namespace orvane {

// A transcription request to the speech server failed: no connection, a bound ran out, a refusal or an
// answer without text. The message names the request and what went wrong, never the key.
class SpeechServerError final : public AppError
{
public:
    SpeechServerError(QString message, ConnectionCheck check);

    const ConnectionCheck &check() const { return check_; }

protected:
    QString className() const override { return QStringLiteral("SpeechServerError"); }

private:
    ConnectionCheck check_;
};

} // namespace orvane
