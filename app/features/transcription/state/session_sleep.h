#pragma once

#include <QCoroTask>
#include <QCoroTimer>

#include <chrono>
#include <functional>

namespace orvane {

// How the session waits out its pauses (the 3-second look at a word difference, the 2 seconds before
// returning to idle): a timer on the event loop, never a blocking sleep. Tests hand in one they release.
using SessionSleep = std::function<QCoro::Task<>(std::chrono::milliseconds)>;

inline QCoro::Task<> sleepOnEventLoop(std::chrono::milliseconds duration)
{
    co_await QCoro::sleepFor(duration);
}

} // namespace orvane
