/*
 * Writes UTF-8 lines to the standard streams, with developer lines subject to a switch.
 */
#include "core/logging/console_output.h"

#include <cstdio>

namespace orvane {

namespace {

void writeLine(std::FILE *stream, const QString &line)
{
    // The newline joins the text so that a single write carries both.
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    // Makes the line appear at once even when the stream is a buffered pipe.
    std::fflush(stream);
}

} // namespace

void writeConsoleLine(const QString &line)
{
    writeLine(stdout, line);
}

void writeErrorLine(const QString &line)
{
    writeLine(stderr, line);
}

bool debugOutputEnabled()
{
#ifdef NDEBUG
    // Read once; later changes to the variable have no effect.
    static const bool enabled = qEnvironmentVariable("ORVANE_LOG_DEBUG") == QLatin1String("1");
    return enabled;
#else
    return true;
#endif
}

void writeDebugConsoleLine(const QString &line)
{
    if (debugOutputEnabled())
        writeConsoleLine(line);
}

} // namespace orvane
