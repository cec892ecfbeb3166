#pragma once

#include "core/errors/error_reporter.h"

#include <functional>

namespace orvane {

// The reporter used when no backend is configured: prints the error (and its stack trace) to the
// console and keeps nothing.
class ConsoleErrorReporter final : public ErrorReporter
{
public:
    using ConsoleWriter = std::function<void(const QString &line)>;

    explicit ConsoleErrorReporter(ConsoleWriter console);

    void captureException(std::exception_ptr error, const QVariantMap &context,
                          const QString &stackTrace = {}) override;
    void setUser(const QString &) override { }
    void clearUser() override { }

private:
    ConsoleWriter console_;
};

} // namespace orvane
