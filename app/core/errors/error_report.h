#pragma once

#include <QString>

#include <optional>

namespace orvane {

// One queued error report as it is stored and sent. `context` and `deviceInfo` are JSON texts; a stored
// one that no longer decodes is sent without its member.
struct ErrorReport
{
    QString id;
    QString timestamp; // capture time, UTC ISO-8601 with "Z"
    QString error;
    std::optional<QString> stackTrace{};
    std::optional<QString> context{};
    std::optional<QString> deviceInfo{};
};

} // namespace orvane
