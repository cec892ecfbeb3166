#pragma once

#include "core/errors/app_error.h"

namespace orvane {

// An upload of error reports got no answer: no connection, a time-out or a dropped connection.
class ErrorUploadError final : public AppError
{
public:
    explicit ErrorUploadError(QString message)
        : AppError(std::move(message), QStringLiteral("Error reports could not be sent."))
    {
    }

protected:
    QString className() const override { return QStringLiteral("ErrorUploadError"); }
};

} // namespace orvane
