/*
 * Sorts one key's press and release edges into hold, double tap and single tap, using two timers
 * and the times of recent presses. A press arms the hold timer, and a release before it fires arms
 * the single-tap timer, which leaves room for a second press. Each completed gesture clears the
 * remembered tap so that it cannot pair with a later press.
 */
#include "services/hotkey/hotkey_gesture_detector.h"

namespace orvane {

HotkeyGestureDetector::HotkeyGestureDetector(Callbacks callbacks, std::shared_ptr<const Clock> clock,
                                             const OneShotTimerFactory &timers)
    : callbacks_(std::move(callbacks))
    , clock_(std::move(clock))
    , holdTimer_(timers())
    , singleTapTimer_(timers())
{
}

void HotkeyGestureDetector::onPress()
{
    const Time now = clock_->monotonicNow();
    pressStart_ = now;
    // The window runs from the start of the first press: after a tap pressed at 0 ms, a press at
    // 300 ms is a double tap, while one at 400 ms begins a new gesture.
    if (!lastTapPress_ || now - *lastTapPress_ > doubleTapWindow) {
        singleTapTimer_->cancel();
        holdTimer_->cancel();
        holdFired_ = false;
        holdTimer_->start(holdDelay, [this] { holdTimerFired(); });
        return;
    }
    // A second press within the window of the previous short press: a double tap.
    singleTapTimer_->cancel();
    holdTimer_->cancel();
    lastTapPress_.reset();
    pressStart_.reset();
    // Without this, the release ending the double tap would count as a short press and arm a
    // single tap.
    swallowNextRelease_ = true;
    lastDoubleTap_ = now;
    if (callbacks_.onDoubleTap)
        callbacks_.onDoubleTap();
}

void HotkeyGestureDetector::holdTimerFired()
{
    holdActive_ = true;
    holdFired_ = true;
    if (callbacks_.onHoldStart)
        callbacks_.onHoldStart();
}

void HotkeyGestureDetector::onRelease()
{
    holdTimer_->cancel();
    if (swallowNextRelease_) {
        swallowNextRelease_ = false;
        return;
    }
    if (holdActive_ && holdFired_) {
        holdActive_ = false;
        holdFired_ = false;
        lastTapPress_.reset();
        if (callbacks_.onHoldEnd)
            callbacks_.onHoldEnd();
        return;
    }
    // A short press. A release with no press before it counts as one that started just now.
    holdActive_ = false;
    holdFired_ = false;
    // Stores when the tap began, not when it ended, because onPress() measures the double-tap
    // window from there.
    lastTapPress_ = pressStart_.value_or(clock_->monotonicNow());
    singleTapTimer_->start(doubleTapWindow, [this] { singleTapTimerFired(); });
}

void HotkeyGestureDetector::singleTapTimerFired()
{
    lastTapPress_.reset();
    // After a double tap at 300 ms, a further tap whose timer fires at 900 ms is dropped, since
    // only 600 of the 800 ms have passed.
    if (lastDoubleTap_ && clock_->monotonicNow() - *lastDoubleTap_ < doubleTapCooldown)
        return;
    if (callbacks_.onSingleTap)
        callbacks_.onSingleTap();
}

void HotkeyGestureDetector::dispose()
{
    holdTimer_->cancel();
    singleTapTimer_->cancel();
}

} // namespace orvane
