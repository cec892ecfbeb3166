#pragma once

#include <QString>
#include <QVariantMap>

#include <exception>

namespace orvane {

// Where errors worth the makers' attention go. `context` holds short texts such as "source",
// "action", "errorType" and "errorMessage". Never throws to the caller.
class ErrorReporter
{
public:
    virtual ~ErrorReporter() = default;

    virtual void captureException(std::exception_ptr error, const QVariantMap &context,
                                  const QString &stackTrace = {})
        = 0;
    virtual void setUser(const QString &userId) = 0;
    virtual void clearUser() = 0;
};

} // namespace orvane
