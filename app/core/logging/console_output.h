#pragma once

#include <QString>

namespace orvane {

// One line to standard output, the console every log entry is echoed to.
void writeConsoleLine(const QString &line);
// One line to standard error, for failures a person at the terminal must see.
void writeErrorLine(const QString &line);

// Whether developer output is on: in a debug build, or when ORVANE_LOG_DEBUG is set to 1.
bool debugOutputEnabled();
// A developer's console line: written to standard output only while debug output is on.
void writeDebugConsoleLine(const QString &line);

} // namespace orvane
