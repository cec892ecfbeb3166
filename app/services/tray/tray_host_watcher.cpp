/*
 * Polls hostAvailable_ on a repeating timer until it answers true, then stops the timer and emits
 * hostAppeared.
 */
#include "services/tray/tray_host_watcher.h"

namespace orvane {

TrayHostWatcher::TrayHostWatcher(std::function<bool()> hostAvailable, std::chrono::milliseconds interval,
                                 QObject *parent)
    : QObject(parent)
    , hostAvailable_(std::move(hostAvailable))
{
    timer_.setInterval(interval);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (!hostAvailable_())
            return;
        timer_.stop();
        emit hostAppeared();
    });
}

void TrayHostWatcher::start()
{
    // Restarting a running timer would push the next question back.
    if (!timer_.isActive())
        timer_.start();
}

} // namespace orvane
