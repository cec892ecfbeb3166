#pragma once

#include <QString>

#include <functional>

namespace orvane {

// Where the Fn key's raw presses and releases come from. The source takes the key for itself while
// started, so the press reaches nothing else on the desktop.
class FnKeySource
{
public:
    enum class StartResult {
        grabbed, // the key is ours until stop
        noFnKey, // the keyboard has no key that reports itself as Fn
        grabRefused // another program holds the key
    };
    // true for a press (possibly an auto-repeat of one), false for a release.
    using KeyHandler = std::function<void(bool down)>;

    virtual ~FnKeySource() = default;

    virtual StartResult start(KeyHandler onKey) = 0;
    virtual void stop() = 0;
    // The key's name for log lines ("XF86WakeUp"); empty before a key was found.
    virtual QString keyName() const = 0;
};

} // namespace orvane
