/*
 * Routes uncaught exceptions to one process-wide handler, or to stderr while none is installed.
 * Reporting is itself guarded, so a failing handler ends in a fixed message.
 */
#include "core/errors/uncaught_errors.h"

#include "core/errors/app_error.h"

#include <cstdio>

namespace orvane {

namespace {

UncaughtErrors::Handler &installedHandler()
{
    // Built on first use, so it is ready even for calls made during static initialisation.
    static UncaughtErrors::Handler handler;
    return handler;
}

void printBeforeReporter(std::exception_ptr error, const QString &source, const QString &stackTrace)
{
    const QString text
        = QStringLiteral("Uncaught error (%1) before the error reporter was initialised: %2\n%3")
              .arg(source, describeException(error), stackTrace);
    std::fputs(qPrintable(text), stderr);
    std::fputc('\n', stderr);
}

} // namespace

// Setting an empty handler brings back printing to stderr.
void UncaughtErrors::setHandler(Handler handler)
{
    installedHandler() = std::move(handler);
}

void UncaughtErrors::report(std::exception_ptr error, const QString &source,
                            const QString &stackTrace) noexcept
{
    // An exception leaving this noexcept function would terminate the program.
    try {
        if (const auto &handler = installedHandler())
            handler(error, source, stackTrace);
        else
            printBeforeReporter(error, source, stackTrace);
    } catch (...) {
        std::fputs("Uncaught error while reporting an uncaught error\n", stderr);
    }
}

} // namespace orvane
