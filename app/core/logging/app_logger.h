#pragma once

#include <QString>

#include <optional>

namespace orvane {

// The logging interface every service receives. Calls never throw and never block on disk.
// `error` is the text form of an accompanying error, `stackTrace` the text of a stack trace; each is
// optional and may be given without the other.
class AppLogger
{
public:
    virtual ~AppLogger() = default;

    virtual void debug(const QString &message) = 0;
    virtual void info(const QString &message) = 0;
    virtual void warning(const QString &message, const std::optional<QString> &error = std::nullopt,
                         const std::optional<QString> &stackTrace = std::nullopt)
        = 0;
    virtual void error(const QString &message, const std::optional<QString> &error = std::nullopt,
                       const std::optional<QString> &stackTrace = std::nullopt)
        = 0;
};

} // namespace orvane
