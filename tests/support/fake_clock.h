#pragma once

#include "core/utils/clock.h"

namespace orvane::test {

// A clock that stands still until a test moves it.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(WallTime wall = WallTime(std::chrono::seconds(1'750'000'000)))
        : wall_(wall)
    {
    }

    WallTime wallNow() const override { return wall_; }
    MonotonicTime monotonicNow() const override { return monotonic_; }

    void setWall(WallTime wall) { wall_ = wall; }
    void advance(std::chrono::microseconds by)
    {
        wall_ += by;
        monotonic_ += by;
    }

private:
    WallTime wall_;
    MonotonicTime monotonic_{};
};

} // namespace orvane::test
