#pragma once

#include "core/platform/platform_components.h"
#include "main/command_line_request.h"

#include <QApplication>

namespace orvane {

class AppStartup;
class OrvaneApp;
class ProviderContainer;

// How this start was asked for: its command line, and a notice about the session to log once.
struct LaunchOptions
{
    CommandLineRequest request{};
    QString notice{};
};

// The app's entry: builds the provider container, routes uncaught errors to the error reporter, shows
// the root view in the runner's window (unless started hidden or for a command), starts the app (settings,
// hotkeys, tray, recognition warm-up) at once whether or not the window is shown, carries out its own
// command and those later starts hand over, and runs the event loop. Returns the process exit code.
int runApp(QApplication &application, const PlatformComponents &components, const LaunchOptions &launch = {});

// The part of the entry before the event loop, separate so tests can drive it with their own container:
// makes the root view (shown unless `hidden`), starts `startup` without waiting for the window, and hands
// it the first frame. Returns the root view.
OrvaneApp &startApp(ProviderContainer &container, const PlatformComponents &components, AppStartup &startup,
                    bool hidden = false);

} // namespace orvane
