/*
 * The four log levels go through one write(), which decides whether an entry is shown and prints
 * the message, then the cause and stack trace if given. Debug and info entries pass as unimportant
 * and carry neither extra.
 */
#include "core/logging/stderr_logger.h"

#include "core/logging/console_output.h"

namespace orvane {

StderrLogger::StderrLogger(Shown shown)
    : shown_(shown)
{
}

void StderrLogger::debug(const QString &message)
{
    write(false, message, std::nullopt, std::nullopt);
}

void StderrLogger::info(const QString &message)
{
    write(false, message, std::nullopt, std::nullopt);
}

void StderrLogger::warning(const QString &message, const std::optional<QString> &error,
                           const std::optional<QString> &stackTrace)
{
    write(true, message, error, stackTrace);
}

void StderrLogger::error(const QString &message, const std::optional<QString> &error,
                         const std::optional<QString> &stackTrace)
{
    write(true, message, error, stackTrace);
}

void StderrLogger::write(bool important, const QString &message, const std::optional<QString> &error,
                         const std::optional<QString> &stackTrace) const
{
    // Debug output shows every entry. Without it an entry needs both an important level and
    // Shown::warningsAndErrors, so info() stays silent even with that setting.
    if (!debugOutputEnabled() && !(important && shown_ == Shown::warningsAndErrors))
        return;
    writeErrorLine(message);
    if (error)
        writeErrorLine(QStringLiteral("  cause: ") + *error);
    if (stackTrace)
        writeErrorLine(*stackTrace);
}

} // namespace orvane
