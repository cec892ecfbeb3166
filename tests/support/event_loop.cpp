#include "support/event_loop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace orvane::test {

namespace {

// Wakes the loop at least this often, so a condition that holds without an event is still seen.
constexpr int kWakeMs = 1;

} // namespace

bool waitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout)
{
    // The loop sleeps only until the next event, never a fixed slice: what a bench times across a wait
    // is the work's own latency, not the wait's.
    QTimer wake;
    wake.start(kWakeMs);
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() >= timeout.count())
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // Objects let go with deleteLater() go now, as they would in the application's own loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void spinFor(std::chrono::milliseconds duration)
{
    waitUntil([] { return false; }, duration);
}

} // namespace orvane::test
