#pragma once

#include <QString>

namespace orvane {

// One line to standard output, the console every log entry is echoed to.
void writeConsoleLine(const QString &line);

} // namespace orvane
