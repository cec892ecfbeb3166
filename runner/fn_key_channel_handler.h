#pragma once

#include "core/channels/method_channel.h"

#include <memory>

namespace orvane {

class FnKeyMonitor;

// The runner's side of the Fn-key channel: starting and stopping the Fn key monitor, whose edges go
// back to the app as "fnKeyPressed" and "fnKeyReleased". Linux has no system-wide Fn key setting, so
// the setting's two methods answer as if it were "do nothing" and accept any change without making one.
class FnKeyChannelHandler
{
public:
    FnKeyChannelHandler(std::shared_ptr<BinaryMessenger> messenger, FnKeyMonitor &monitor);

    FnKeyChannelHandler(const FnKeyChannelHandler &) = delete;
    FnKeyChannelHandler &operator=(const FnKeyChannelHandler &) = delete;

private:
    QCoro::Task<MethodResult> handle(MethodCall call);

    MethodChannel channel_;
    FnKeyMonitor &monitor_;
};

} // namespace orvane
