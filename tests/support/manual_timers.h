#pragma once

#include "core/utils/one_shot_timer.h"
#include "support/fake_clock.h"

#include <map>
#include <memory>

namespace orvane::test {

// One-shot timers on a FakeClock: nothing fires until the test moves time with advanceTo, which runs
// every timer that falls due on the way, in order, with the clock standing at its due time.
class ManualTimers
{
public:
    explicit ManualTimers(std::shared_ptr<FakeClock> clock)
        : clock_(std::move(clock))
        , start_(clock_->monotonicNow())
    {
    }

    OneShotTimerFactory factory()
    {
        return [this] { return std::make_unique<Timer>(*this); };
    }

    // Milliseconds since the timers were made.
    std::chrono::milliseconds elapsed() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(clock_->monotonicNow() - start_);
    }

    void advanceTo(std::chrono::milliseconds at)
    {
        for (;;) {
            const auto next = pending_.begin();
            if (next == pending_.end() || next->first.first > start_ + at)
                break;
            const auto [due, timer] = *next;
            pending_.erase(next);
            moveClockTo(due.first);
            timer->fire();
        }
        moveClockTo(start_ + at);
    }

private:
    void moveClockTo(Clock::MonotonicTime time)
    {
        clock_->advance(std::chrono::duration_cast<std::chrono::microseconds>(time - clock_->monotonicNow()));
    }

    using Due = std::pair<Clock::MonotonicTime, quint64>; // the sequence number keeps start order on ties

    class Timer final : public OneShotTimer
    {
    public:
        explicit Timer(ManualTimers &owner)
            : owner_(owner)
        {
        }
        ~Timer() override { cancel(); }

        void start(std::chrono::milliseconds delay, std::function<void()> onTimeout) override
        {
            cancel();
            onTimeout_ = std::move(onTimeout);
            due_ = {owner_.clock_->monotonicNow() + delay, owner_.sequence_++};
            owner_.pending_[*due_] = this;
        }
        void cancel() override
        {
            if (due_)
                owner_.pending_.erase(*due_);
            due_.reset();
        }
        void fire()
        {
            due_.reset();
            const auto onTimeout = std::exchange(onTimeout_, {});
            onTimeout();
        }

    private:
        ManualTimers &owner_;
        std::function<void()> onTimeout_;
        std::optional<Due> due_;
    };

    std::shared_ptr<FakeClock> clock_;
    Clock::MonotonicTime start_;
    quint64 sequence_ = 0;
    std::map<Due, Timer *> pending_;
};

} // namespace orvane::test
