#pragma once

#include "core/logging/app_logger.h"

namespace orvane {

// The runner's system log: its "[Orvane] " and "FnKeyMonitor: " lines go to standard error, one line
// per entry, as they are written (no buffering, so a crash loses none).
class StderrLogger final : public AppLogger
{
public:
    void debug(const QString &message) override;
    void info(const QString &message) override;
    void warning(const QString &message, const std::optional<QString> &error = std::nullopt,
                 const std::optional<QString> &stackTrace = std::nullopt) override;
    void error(const QString &message, const std::optional<QString> &error = std::nullopt,
               const std::optional<QString> &stackTrace = std::nullopt) override;
};

} // namespace orvane
