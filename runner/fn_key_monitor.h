#pragma once

#include <functional>
#include <memory>

namespace orvane {

class AppLogger;
class FnKeySource;

// Reduces the Fn key's raw events to clean edges: one onPressed per press however long the key is held,
// one onReleased per release, nothing for a release without a press. One instance for the whole run.
class FnKeyMonitor
{
public:
    using Callback = std::function<void()>;

    FnKeyMonitor(FnKeySource &source, std::shared_ptr<AppLogger> log);

    void setOnPressed(Callback onPressed) { onPressed_ = std::move(onPressed); }
    void setOnReleased(Callback onReleased) { onReleased_ = std::move(onReleased); }

    // Stops any earlier monitoring, then takes the Fn key; logs which way that went.
    void start();
    // Gives the key back; the next start judges the first event from "up".
    void stop();

    bool isFnKeyDown() const { return fnKeyDown_; }

private:
    void handleKey(bool down);

    FnKeySource &source_;
    std::shared_ptr<AppLogger> log_;
    Callback onPressed_;
    Callback onReleased_;
    bool fnKeyDown_ = false;
};

} // namespace orvane
