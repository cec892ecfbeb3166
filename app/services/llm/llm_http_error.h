#pragma once

#include "core/errors/app_error.h"
#include "core/network/connection_check.h"

namespace orvane {

// The language-model exchange failed on the way: no connection, a time-out, a dropped answer or a
// status outside 2xx. The message names the request and what went wrong, never a key or token.
class LlmHttpError final : public AppError
{
public:
    LlmHttpError(QString message, ConnectionCheck check);

    // What the failure says about the gateway's address and key.
    const ConnectionCheck &check() const { return check_; }

protected:
    QString className() const override { return QStringLiteral("LlmHttpError"); }

private:
    ConnectionCheck check_;
};

} // namespace orvane
