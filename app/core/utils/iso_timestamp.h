#pragma once

#include <QString>

#include <chrono>
#include <optional>

namespace orvane {

// Local wall-clock time in ISO-8601 without a zone designator: milliseconds always, three more digits of
// microseconds only when they are not zero (2025-03-07T14:05:09.123 or 2025-03-07T14:05:09.123456).
QString formatLocalIsoTimestamp(std::chrono::system_clock::time_point time);

// The same in UTC, followed by "Z" (2025-03-07T13:05:09.123Z).
QString formatUtcIsoTimestamp(std::chrono::system_clock::time_point time);

// Reads what formatLocalIsoTimestamp writes, and the other ISO-8601 forms stored data may hold: a space
// instead of the "T", time parts left off after the hour, separators left off (20250307T090530), any
// number of fraction digits (the first six count), and a zone ("Z", "+01", "+0130", "+01:30"); without a
// zone the time is local. Absent when the text is not such a date and time, names a day or time that does
// not exist (February 30th, 25:00), or lies outside the years the clock can represent (1678 to 2261).
std::optional<std::chrono::system_clock::time_point> parseIsoTimestamp(const QString &text);

} // namespace orvane
