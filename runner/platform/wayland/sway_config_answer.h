#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace orvane {

// GET_CONFIG's answer from sway: the JSON object {"config": "<the configuration text>"}.
class SwayConfigAnswer
{
public:
    // The configuration text, or nothing when `payload` is not such an object (not JSON, not UTF-8, no
    // "config" text).
    static std::optional<QString> decode(const QByteArray &payload);
};

} // namespace orvane
