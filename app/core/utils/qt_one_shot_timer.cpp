#include "core/utils/qt_one_shot_timer.h"

namespace orvane {

QtOneShotTimer::QtOneShotTimer()
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        // Moved out first: the callback may start this timer again.
        const auto onTimeout = std::exchange(onTimeout_, {});
        if (onTimeout)
            onTimeout();
    });
}

void QtOneShotTimer::start(std::chrono::milliseconds delay, std::function<void()> onTimeout)
{
    onTimeout_ = std::move(onTimeout);
    timer_.start(delay);
}

void QtOneShotTimer::cancel()
{
    timer_.stop();
    onTimeout_ = {};
}

} // namespace orvane
