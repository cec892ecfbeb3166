#pragma once

#include "core/utils/clock.h"
#include "core/utils/one_shot_timer.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {

// Turns one hotkey's presses and releases into gestures: a hold (start after 400 ms, end at release),
// a double tap (second press within 350 ms of the first short press's start) and a single tap (350 ms
// after a short press's release, unless a double tap happened less than 800 ms before).
class HotkeyGestureDetector
{
public:
    using Callback = std::function<void()>;

    static constexpr std::chrono::milliseconds holdDelay{400};
    static constexpr std::chrono::milliseconds doubleTapWindow{350};
    static constexpr std::chrono::milliseconds doubleTapCooldown{800};

    struct Callbacks
    {
        Callback onHoldStart{};
        Callback onHoldEnd{};
        Callback onDoubleTap{};
        Callback onSingleTap{};
    };

    HotkeyGestureDetector(Callbacks callbacks, std::shared_ptr<const Clock> clock,
                          const OneShotTimerFactory &timers);
    HotkeyGestureDetector(const HotkeyGestureDetector &) = delete;
    HotkeyGestureDetector &operator=(const HotkeyGestureDetector &) = delete;

    void onPress();
    void onRelease();
    // Cancels both timers; nothing fires afterwards.
    void dispose();

private:
    using Time = Clock::MonotonicTime;

    void holdTimerFired();
    void singleTapTimerFired();

    Callbacks callbacks_;
    // Monotonic time: a wall clock set back or forward mid-gesture would fake or hide a double tap.
    std::shared_ptr<const Clock> clock_;
    std::unique_ptr<OneShotTimer> holdTimer_;
    std::unique_ptr<OneShotTimer> singleTapTimer_;
    std::optional<Time> pressStart_;
    std::optional<Time> lastTapPress_;
    std::optional<Time> lastDoubleTap_;
    bool holdActive_ = false;
    bool holdFired_ = false;
    bool swallowNextRelease_ = false;
};

} // namespace orvane
