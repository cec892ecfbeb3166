#include "stderr_logger.h"

#include <cstdio>

namespace orvane {

namespace {

void writeLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

void writeEntry(const QString &message, const std::optional<QString> &error,
                const std::optional<QString> &stackTrace)
{
    writeLine(message);
    if (error)
        writeLine(QStringLiteral("  cause: ") + *error);
    if (stackTrace)
        writeLine(*stackTrace);
}

} // namespace

void StderrLogger::debug(const QString &message)
{
    writeLine(message);
}

void StderrLogger::info(const QString &message)
{
    writeLine(message);
}

void StderrLogger::warning(const QString &message, const std::optional<QString> &error,
                           const std::optional<QString> &stackTrace)
{
    writeEntry(message, error, stackTrace);
}

void StderrLogger::error(const QString &message, const std::optional<QString> &error,
                         const std::optional<QString> &stackTrace)
{
    writeEntry(message, error, stackTrace);
}

} // namespace orvane
