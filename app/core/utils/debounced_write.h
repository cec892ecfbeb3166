#pragma once

#include <QTimer>

#include <chrono>
#include <functional>

namespace orvane {

// Holds a write back until changes pause, so typing stores its text once rather than on every key.
// Each schedule() replaces the write waiting and restarts the delay; flush() runs the waiting write at
// once, for the moments nothing may be lost (a page closing, the app ending).
class DebouncedWrite final
{
public:
    explicit DebouncedWrite(std::chrono::milliseconds delay);

    void schedule(std::function<void()> write);
    // Runs the waiting write, if there is one, now.
    void flush();
    // Drops the waiting write: a write made since stored everything it would have.
    void cancel();
    bool isPending() const { return static_cast<bool>(pending_); }

private:
    QTimer timer_;
    std::function<void()> pending_;
};

} // namespace orvane
