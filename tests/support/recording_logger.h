/*
 * Turns each log call into plain text lines in one public list, so tests can check what was logged
 * and in what order. Warnings and errors share one path, which may add a second line for the
 * cause.
 */
#pragma once

#include "core/logging/app_logger.h"

#include <QRegularExpression>
#include <QStringList>

namespace orvane::test {

// Keeps every entry as "LEVEL message" (and "  cause: ..." when an error came with it) for assertions.
class RecordingLogger final : public AppLogger
{
public:
    void debug(const QString &message) override { entries << "DEBUG " + message; }
    void info(const QString &message) override { entries << "INFO " + message; }
    void warning(const QString &message, const std::optional<QString> &error = std::nullopt,
                 const std::optional<QString> &stackTrace = std::nullopt) override
    {
        record("WARN", message, error, stackTrace);
    }
    void error(const QString &message, const std::optional<QString> &error = std::nullopt,
               const std::optional<QString> &stackTrace = std::nullopt) override
    {
        record("ERROR", message, error, stackTrace);
    }

    QStringList withLevel(const QString &level) const
    {
        // The anchor and the trailing space make "WARN" match "WARN disk full" but neither a cause
        // line nor a message that merely mentions the level.
        return entries.filter(QRegularExpression("^" + level + " "));
    }

    QStringList entries;

private:
    // The stack trace is accepted but not kept.
    void record(const char *level, const QString &message, const std::optional<QString> &error,
                const std::optional<QString> &)
    {
        entries << QLatin1String(level) + ' ' + message;
        if (error)
            entries << "  cause: " + *error;
    }
};

} // namespace orvane::test
