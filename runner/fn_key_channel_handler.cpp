/*
 * Matches each call arriving on the channel by name and turns it into a call on the monitor, whose
 * press and release callbacks send notifications back over the same channel. Those callbacks hold
 * this object and stay set after stopMonitoring, so the handler has to outlive the monitor's use
 * of them.
 */
#include "fn_key_channel_handler.h"

#include "app_notification.h"
#include "channel_arguments.h"
#include "fn_key_monitor.h"

#include "core/channels/channel_names.h"

namespace orvane {

FnKeyChannelHandler::FnKeyChannelHandler(std::shared_ptr<BinaryMessenger> messenger, FnKeyMonitor &monitor)
    : channel_(channel_names::kFnKey, std::move(messenger))
    , monitor_(monitor)
{
    // The lambda keeps this object's address, which the deleted copy operations in the header keep
    // fixed.
    channel_.setMethodCallHandler([this](MethodCall call) { return handle(std::move(call)); });
}

QCoro::Task<MethodResult> FnKeyChannelHandler::handle(MethodCall call)
{
    if (call.method == QLatin1String("startMonitoring")) {
        // Fresh callbacks each time, replacing earlier ones; start stops any earlier monitoring first.
        monitor_.setOnPressed([this] { notifyApp(channel_, QStringLiteral("fnKeyPressed")); });
        monitor_.setOnReleased([this] { notifyApp(channel_, QStringLiteral("fnKeyReleased")); });
        monitor_.start();
        co_return MethodResult::success();
    }
    if (call.method == QLatin1String("stopMonitoring")) {
        monitor_.stop();
        co_return MethodResult::success();
    }
    if (call.method == QLatin1String("getFnKeySystemAction"))
        co_return MethodResult::success(QStringLiteral("doNothing"));
    if (call.method == QLatin1String("setFnKeySystemAction")) {
        // The value is tested but not kept, so a later getFnKeySystemAction still answers
        // "doNothing".
        if (!channel_arguments::integer(call.arguments, QStringLiteral("value")))
            co_return MethodResult::error(QStringLiteral("INVALID_ARGS"),
                                          QStringLiteral("Missing 'value' argument"));
        co_return MethodResult::success(true);
    }
    co_return MethodResult::notImplemented();
}

} // namespace orvane
