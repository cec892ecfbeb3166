#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace orvane {

// A timer that runs its callback once, on the main thread, unless cancelled first. An interface so the
// gesture tests can move time by hand instead of waiting for it.
class OneShotTimer
{
public:
    virtual ~OneShotTimer() = default;
    // Starts (or restarts) the timer; a pending run is dropped.
    virtual void start(std::chrono::milliseconds delay, std::function<void()> onTimeout) = 0;
    virtual void cancel() = 0;
};

using OneShotTimerFactory = std::function<std::unique_ptr<OneShotTimer>()>;

} // namespace orvane
