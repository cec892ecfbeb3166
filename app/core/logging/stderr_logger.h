#pragma once

#include "core/logging/app_logger.h"

namespace orvane {

// A log on standard error, one line per entry, written as it comes (no buffering, so a crash loses
// none). The runner's developer lines ("[Orvane] ", "FnKeyMonitor: ") use it with nothing shown unless
// debug output is on; a command-line run shows its warnings and errors always.
class StderrLogger final : public AppLogger
{
public:
    enum class Shown { onlyWhenDebugging, warningsAndErrors };

    explicit StderrLogger(Shown shown = Shown::onlyWhenDebugging);

    void debug(const QString &message) override;
    void info(const QString &message) override;
    void warning(const QString &message, const std::optional<QString> &error = std::nullopt,
                 const std::optional<QString> &stackTrace = std::nullopt) override;
    void error(const QString &message, const std::optional<QString> &error = std::nullopt,
               const std::optional<QString> &stackTrace = std::nullopt) override;

private:
    void write(bool important, const QString &message, const std::optional<QString> &error,
               const std::optional<QString> &stackTrace) const;

    Shown shown_;
};

} // namespace orvane
