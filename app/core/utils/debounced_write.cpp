/*
 * Keeps at most one write waiting in pending_, run by a single-shot timer or an earlier flush().
 */
#include "core/utils/debounced_write.h"

#include <utility>

namespace orvane {

DebouncedWrite::DebouncedWrite(std::chrono::milliseconds delay)
{
    timer_.setSingleShot(true);
    timer_.setInterval(delay);
    timer_.callOnTimeout([this] { flush(); });
}

void DebouncedWrite::schedule(std::function<void()> write)
{
    pending_ = std::move(write);
    // Starting a running timer restarts it: with a 300 ms delay, calls at 0 and 200 ms write once,
    // at 500.
    timer_.start();
}

void DebouncedWrite::flush()
{
    timer_.stop();
    // Taken out first: the write may schedule another.
    const std::function<void()> write = std::exchange(pending_, {});
    if (write)
        write();
}

void DebouncedWrite::cancel()
{
    timer_.stop();
    pending_ = {};
}

} // namespace orvane
