#include "app_delegate.h"
#include "main_window.h"

#include "core/channels/binary_messenger.h"
#include "main/guarded_application.h"
#include "main/run_app.h"

int main(int argc, char **argv)
{
    orvane::GuardedApplication application(argc, argv);
    orvane::AppDelegate delegate(application);
    orvane::MainWindow window;
    // The runner's end of the channels stays alive for the whole process; the native desktop
    // integration installs its handlers on it.
    const auto [appMessenger, runnerMessenger] = orvane::BinaryMessenger::createPair();
    return orvane::runApp(application, {.windowManager = &window, .messenger = appMessenger});
}
