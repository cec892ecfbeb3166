#pragma once

#include "fn_key_source.h"

namespace orvane::test {

// An Fn key a test presses and releases by hand (press, release); it counts how often it was taken
// and given back.
class FakeFnKeySource final : public FnKeySource
{
public:
    StartResult start(KeyHandler onKey) override
    {
        ++starts;
        if (result == StartResult::grabbed)
            onKey_ = std::move(onKey);
        return result;
    }
    void stop() override
    {
        if (onKey_)
            ++stops;
        onKey_ = {};
    }
    QString keyName() const override { return QStringLiteral("XF86WakeUp"); }

    bool isGrabbed() const { return static_cast<bool>(onKey_); }
    void press() { send(true); }
    void release() { send(false); }

    StartResult result = StartResult::grabbed;
    int starts = 0;
    int stops = 0;

private:
    void send(bool down)
    {
        if (onKey_)
            onKey_(down);
    }

    KeyHandler onKey_;
};

} // namespace orvane::test
