/*
 * Raw up and down events from the source are compared with one remembered state, and just a change
 * of it reaches a callback.
 */
#include "fn_key_monitor.h"

#include "fn_key_source.h"

#include "core/logging/app_logger.h"

namespace orvane {

FnKeyMonitor::FnKeyMonitor(FnKeySource &source, std::shared_ptr<AppLogger> log)
    : source_(source)
    , log_(std::move(log))
{
}

void FnKeyMonitor::start()
{
    stop();
    switch (source_.start([this](bool down) { handleKey(down); })) {
    case FnKeySource::StartResult::grabbed:
        log_->info(QStringLiteral("FnKeyMonitor: using a key grab on %1 (events will be consumed)")
                       .arg(source_.keyName()));
        break;
    case FnKeySource::StartResult::noFnKey:
        log_->warning(QStringLiteral("FnKeyMonitor: the keyboard reports no Fn key (neither XF86Fn nor "
                                     "XF86WakeUp); Fn presses cannot be seen"));
        break;
    case FnKeySource::StartResult::grabRefused:
        log_->warning(QStringLiteral("FnKeyMonitor: another program holds %1; Fn presses cannot be seen")
                          .arg(source_.keyName()));
        break;
    }
}

// Without the reset to up, a key held while monitoring ends would make the next run drop its first
// press as a repeat.
void FnKeyMonitor::stop()
{
    source_.stop();
    fnKeyDown_ = false;
}

void FnKeyMonitor::handleKey(bool down)
{
    // Repeats of a held key and a release without its press are not edges.
    if (down == fnKeyDown_)
        return;
    // Stored before the callback runs, so isFnKeyDown already gives the new state inside it. Down,
    // down, up, up calls onPressed_ once, then onReleased_ once.
    fnKeyDown_ = down;
    const Callback &callback = down ? onPressed_ : onReleased_;
    if (callback)
        callback();
}

} // namespace orvane
