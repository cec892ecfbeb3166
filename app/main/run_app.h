#pragma once

#include "core/platform/platform_components.h"

#include <QApplication>

namespace orvane {

class AppStartup;
class OrvaneApp;
class ProviderContainer;

// The app's entry: builds the provider container, routes uncaught errors to the error reporter, shows
// the root view in the runner's window, starts the app (settings, hotkeys, tray, recognition warm-up)
// at once, and runs the event loop. Returns the process exit code.
int runApp(QApplication &application, const PlatformComponents &components);

// The part of the entry before the event loop, separate so tests can drive it with their own container:
// shows the root view, starts `startup` without waiting for the window, and hands it the first frame.
// Returns the root view it showed.
OrvaneApp &startApp(ProviderContainer &container, const PlatformComponents &components, AppStartup &startup);

} // namespace orvane
