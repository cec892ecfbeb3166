#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace orvane {

// The one place that errors nobody caught end up: exceptions that escape a detached task or an event
// handler. The program entry installs the handler that hands them to the error reporter; until then
// they are printed to stderr with a note that the reporter does not exist yet.
class UncaughtErrors
{
public:
    using Handler
        = std::function<void(std::exception_ptr error, const QString &source, const QString &stackTrace)>;

    // Tags naming the catch point: start-up code and detached tasks, or Qt's event delivery.
    static inline const QString kGuardedContextSource = QStringLiteral("guardedContext");
    static inline const QString kEventHandlerSource = QStringLiteral("qtEventHandler");

    static void setHandler(Handler handler);
    static void report(std::exception_ptr error, const QString &source,
                       const QString &stackTrace = {}) noexcept;
};

} // namespace orvane
