#include "app_notification.h"

#include "core/channels/method_channel.h"

namespace orvane {

namespace {

QCoro::Task<> ignoreReply(QCoro::Task<QVariant> call)
{
    try {
        co_await std::move(call);
    } catch (...) {
        // Nobody on the app's side listens right now (no handler, or it answered with an error): the
        // notification has no one to reach, which is not a failure of ours.
    }
}

} // namespace

void notifyApp(const MethodChannel &channel, const QString &method)
{
    // Dropped on purpose: QCoro keeps the running call alive until the reply arrives.
    [[maybe_unused]] auto running = ignoreReply(channel.invokeMethod(method));
}

} // namespace orvane
