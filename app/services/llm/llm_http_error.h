#pragma once

#include "core/errors/app_error.h"

namespace orvane {

// The language-model exchange failed on the way: no connection, a time-out, a dropped answer or a
// status outside 2xx. The message names the request and what went wrong, never a key or token.
class LlmHttpError final : public AppError
{
public:
    explicit LlmHttpError(QString message);

protected:
    QString className() const override { return QStringLiteral("LlmHttpError"); }
};

} // namespace orvane
