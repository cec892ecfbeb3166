#pragma once

#include "core/platform/platform_components.h"
#include "core/providers/provider.h"

namespace orvane {

// The runner's components as handed to the app's entry; empty until the entry sets it (tests set their
// own). Services that talk to the desktop (hotkeys, the Fn key, the window) watch it.
extern const StateProvider<PlatformComponents> platformComponentsProvider;

} // namespace orvane
