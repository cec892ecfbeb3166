#pragma once

#include "core/platform/platform_components.h"

#include <QApplication>

namespace orvane {

class ProviderContainer;

// The app's entry: builds the provider container, routes uncaught errors to the error reporter, shows
// the root view in the runner's window and runs the event loop. Returns the process exit code.
int runApp(QApplication &application, const PlatformComponents &components);

// The part of the entry before the event loop, separate so tests can drive it with their own container.
void startApp(ProviderContainer &container, const PlatformComponents &components);

} // namespace orvane
