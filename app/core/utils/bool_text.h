#pragma once

#include <QString>

namespace orvane {

// "true" or "false", as log lines spell a switch.
inline QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace orvane
