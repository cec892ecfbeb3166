/*
 * Starts the program and ends with runApp, whose result becomes the exit code. Two early exits
 * come first: one when the launch decision already carries an exit code, the other when the claim
 * reports that this launch was handed over. Only after both are the messenger pair, the window and
 * the desktop services built, as locals that runApp is given to work with.
 */
#include "app_delegate.h"
#include "core/logging/stderr_logger.h"
#include "desktop_integration.h"
#include "instance/dbus_single_instance.h"
#include "launch/graphical_session.h"
#include "launch/launch_preflight.h"
#include "main_window.h"
#include "platform/linux/dbus_file_revealer.h"
#include "platform/linux/evdev_physical_key_map.h"
#include "platform/linux/heap_trim_policy.h"

#include "core/channels/binary_messenger.h"
#include "main/guarded_application.h"
#include "main/run_app.h"

int main(int argc, char **argv)
{
    orvane::fixHeapTrimThreshold();
    const orvane::LaunchPreflight::Decision decision = orvane::LaunchPreflight::decide(argc, argv);
    if (decision.exitCode)
        return *decision.exitCode;

    // Qt needs its application object before the first widget, so this stands ahead of MainWindow
    // and, as an earlier local, is destroyed after it.
    orvane::GuardedApplication application(argc, argv);
    orvane::DBusSingleInstance instance;
    if (instance.claim(application.arguments(), decision.handOver)
        == orvane::DBusSingleInstance::Role::handedOver)
        return EXIT_SUCCESS;

    // The runner's end of the channels stays alive for the whole process; the native desktop
    // integration installs its handlers on it once, before the app starts calling.
    const auto [appMessenger, runnerMessenger] = orvane::BinaryMessenger::createPair();
    orvane::AppDelegate delegate(application, runnerMessenger);
    orvane::MainWindow window;
    const orvane::DesktopIntegration desktop(runnerMessenger);
    orvane::DbusFileRevealer fileRevealer(
        std::make_shared<orvane::StderrLogger>(orvane::StderrLogger::Shown::warningsAndErrors));
    const orvane::EvdevPhysicalKeyMap physicalKeys;
    // The decision is const, so the notice is filled into a copy.
    orvane::LaunchOptions launch = decision.launch;
    launch.notice = orvane::GraphicalSession::waylandNotice(desktop.waylandSession());
    // The raw pointers passed here point at locals of main, which stay alive until runApp has
    // returned.
    return orvane::runApp(application,
                          {.windowManager = &window,
                           .messenger = appMessenger,
                           .globalHotkeys = desktop.globalHotkeys(),
                           .commandLineInbox = &instance,
                           .fileRevealer = &fileRevealer,
                           .wayland = desktop.waylandSession(),
                           .physicalKeys = &physicalKeys,
                           .clipboard = desktop.clipboard()},
                          launch);
}
