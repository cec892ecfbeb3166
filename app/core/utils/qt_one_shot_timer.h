#pragma once

#include "core/utils/one_shot_timer.h"

#include <QTimer>

namespace orvane {

// OneShotTimer on a QTimer of the main thread's event loop, precise to the millisecond: the gesture
// windows (350 ms, 400 ms) are short enough that the default coarse timer's 5 % would show.
class QtOneShotTimer final : public OneShotTimer
{
public:
    QtOneShotTimer();

    void start(std::chrono::milliseconds delay, std::function<void()> onTimeout) override;
    void cancel() override;

    static std::unique_ptr<OneShotTimer> create() { return std::make_unique<QtOneShotTimer>(); }

private:
    QTimer timer_;
    std::function<void()> onTimeout_;
};

} // namespace orvane
