#pragma once

#include "core/platform/platform_components.h"
#include "main/command_line_request.h"

#include <QApplication>

namespace orvane {

class OrvaneApp;
class ProviderContainer;

// How this start was asked for: its command line, and a notice about the session to log once.
struct LaunchOptions
{
    CommandLineRequest request{};
    QString notice{};
};

// The app's entry: builds the provider container, routes uncaught errors to the error reporter, shows
// the root view in the runner's window (unless started hidden or for a command), starts the desktop
// services (hotkeys, tray, recognition warm-up) once its first frame is drawn, carries out its own
// command and those later starts hand over, and runs the event loop. Returns the process exit code.
int runApp(QApplication &application, const PlatformComponents &components, const LaunchOptions &launch = {});

// The part of the entry before the event loop, separate so tests can drive it with their own container.
// Returns the root view it made, shown unless `hidden`.
OrvaneApp &startApp(ProviderContainer &container, const PlatformComponents &components, bool hidden = false);

} // namespace orvane
