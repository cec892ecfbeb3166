#include "app_delegate.h"
#include "desktop_integration.h"
#include "main_window.h"
#include "platform/linux/dbus_file_revealer.h"
#include "stderr_logger.h"

#include "core/channels/binary_messenger.h"
#include "main/guarded_application.h"
#include "main/run_app.h"

int main(int argc, char **argv)
{
    orvane::GuardedApplication application(argc, argv);
    // The runner's end of the channels stays alive for the whole process; the native desktop
    // integration installs its handlers on it once, before the app starts calling.
    const auto [appMessenger, runnerMessenger] = orvane::BinaryMessenger::createPair();
    orvane::AppDelegate delegate(application, runnerMessenger);
    orvane::MainWindow window;
    const orvane::DesktopIntegration desktop(runnerMessenger);
    orvane::DbusFileRevealer fileRevealer(std::make_shared<orvane::StderrLogger>());
    return orvane::runApp(application,
                          {.windowManager = &window,
                           .messenger = appMessenger,
                           .globalHotkeys = desktop.globalHotkeys(),
                           .fileRevealer = &fileRevealer});
}
