/*
 * Translates between the runner's Fn-key channel and Qt signals. Calls from the runner become
 * pressed() and released(), while the app's requests go the other way over the same channel. The
 * monitoring flag follows the requests that succeeded.
 */
#include "services/hotkey/fn_key_service.h"

#include "core/channels/channel_names.h"

#include <QVariantMap>

namespace orvane {

FnKeyService::FnKeyService(std::shared_ptr<BinaryMessenger> messenger)
    : channel_(channel_names::kFnKey, std::move(messenger))
{
    // The handler captures `this` without owning it; dispose() replaces it with an empty one.
    channel_.setMethodCallHandler([this](MethodCall call) { return handle(std::move(call)); });
}

QCoro::Task<MethodResult> FnKeyService::handle(MethodCall call)
{
    if (call.method == QLatin1String("fnKeyPressed"))
        emit pressed();
    else if (call.method == QLatin1String("fnKeyReleased"))
        emit released();
    else
        co_return MethodResult::notImplemented();
    co_return MethodResult::success();
}

QCoro::Task<> FnKeyService::startMonitoring()
{
    if (isMonitoring_)
        co_return;
    co_await channel_.invokeMethod(QStringLiteral("startMonitoring"));
    // Set only after the runner has answered, so an exception from the call leaves the flag false
    // and a later start tries again.
    isMonitoring_ = true;
}

QCoro::Task<> FnKeyService::stopMonitoring()
{
    if (!isMonitoring_)
        co_return;
    co_await channel_.invokeMethod(QStringLiteral("stopMonitoring"));
    isMonitoring_ = false;
}

QCoro::Task<QString> FnKeyService::getFnKeySystemAction()
{
    const QVariant reply = co_await channel_.invokeMethod(QStringLiteral("getFnKeySystemAction"));
    // A null reply would otherwise become an empty text, which is none of the documented actions.
    co_return reply.isNull() ? QStringLiteral("unknown") : reply.toString();
}

QCoro::Task<bool> FnKeyService::setFnKeyDoNothing()
{
    const QVariantMap arguments{{QStringLiteral("value"), 0}};
    const QVariant reply = co_await channel_.invokeMethod(QStringLiteral("setFnKeySystemAction"), arguments);
    co_return !reply.isNull() && reply.toBool();
}

QCoro::Task<> FnKeyService::dispose()
{
    co_await stopMonitoring();
    // Removed last, so a key edge that arrives while the stop is awaited is still answered.
    channel_.setMethodCallHandler({});
}

} // namespace orvane
