/*
 * Writes a caught error as one "[ERROR]" text, with any stack trace on the lines below it, in a
 * single call to the supplied writer; the context is not printed.
 */
#include "core/errors/console_error_reporter.h"

#include "core/errors/app_error.h"

namespace orvane {

ConsoleErrorReporter::ConsoleErrorReporter(ConsoleWriter console)
    : console_(std::move(console))
{
}

void ConsoleErrorReporter::captureException(std::exception_ptr error, const QVariantMap &,
                                            const QString &stackTrace)
{
    QString text = QStringLiteral("[ERROR] ") + describeException(error);
    if (!stackTrace.isEmpty())
        text += QLatin1Char('\n') + stackTrace;
    console_(text);
}

} // namespace orvane
