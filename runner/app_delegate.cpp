#include "app_delegate.h"

#include "app_notification.h"

#include "core/channels/channel_names.h"

#include <QApplication>

namespace orvane {

AppDelegate::AppDelegate(QApplication &application, std::shared_ptr<BinaryMessenger> runnerMessenger)
{
    application.setQuitOnLastWindowClosed(false);
    if (runnerMessenger)
        navigation_.emplace(channel_names::kNavigation, std::move(runnerMessenger));
}

void AppDelegate::showPreferences()
{
    if (navigation_)
        notifyApp(*navigation_, QStringLiteral("openSettings"));
}

} // namespace orvane
