#pragma once

#include <QString>

#include <chrono>

namespace orvane {

// Local wall-clock time in ISO-8601 without a zone designator: milliseconds always, three more digits of
// microseconds only when they are not zero (2025-03-07T14:05:09.123 or 2025-03-07T14:05:09.123456).
QString formatLocalIsoTimestamp(std::chrono::system_clock::time_point time);

} // namespace orvane
