#pragma once

#include "core/errors/app_error.h"

namespace orvane {

// A release-feed request or an update download failed: no connection, a time-out, a refused address, a
// status outside 2xx, a download too large or a disk that would not take it. The message says which.
class UpdateError final : public AppError
{
public:
    explicit UpdateError(QString message)
        : AppError(std::move(message), QStringLiteral("Download failed. Please try again."))
    {
    }

protected:
    QString className() const override { return QStringLiteral("UpdateError"); }
};

} // namespace orvane
