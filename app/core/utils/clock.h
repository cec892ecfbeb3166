#pragma once

#include <QDateTime>

#include <chrono>

namespace orvane {

// The one source of time for code whose behaviour depends on it (expiry, ids, timers, file ages),
// so tests can pin "now" instead of sleeping.
class Clock
{
public:
    using WallTime = std::chrono::system_clock::time_point;
    using MonotonicTime = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;
    virtual WallTime wallNow() const = 0;
    virtual MonotonicTime monotonicNow() const = 0;
};

class SystemClock final : public Clock
{
public:
    WallTime wallNow() const override { return std::chrono::system_clock::now(); }
    MonotonicTime monotonicNow() const override { return std::chrono::steady_clock::now(); }
};

// Qt 6.4 with this standard library has no std::chrono conversions on QDateTime.
inline QDateTime toDateTime(Clock::WallTime time)
{
    return QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count());
}

inline Clock::WallTime toWallTime(const QDateTime &time)
{
    return Clock::WallTime(std::chrono::milliseconds(time.toMSecsSinceEpoch()));
}

} // namespace orvane
