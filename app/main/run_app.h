#pragma once

#include "core/platform/platform_components.h"

#include <QApplication>

namespace orvane {

class OrvaneApp;
class ProviderContainer;

// The app's entry: builds the provider container, routes uncaught errors to the error reporter, shows
// the root view in the runner's window, starts the desktop services (hotkeys, tray, recognition warm-up)
// once its first frame is drawn, and runs the event loop. Returns the process exit code.
int runApp(QApplication &application, const PlatformComponents &components);

// The part of the entry before the event loop, separate so tests can drive it with their own container.
// Returns the root view it showed.
OrvaneApp &startApp(ProviderContainer &container, const PlatformComponents &components);

} // namespace orvane
