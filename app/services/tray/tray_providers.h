#pragma once

#include "core/providers/provider.h"
#include "services/tray/tray_service.h"

namespace orvane {

// Whether the desktop has a notification area; starts as what the desktop says at first use. Set it when a
// host appears later (TrayHostWatcher), and the tray is built on its next read.
extern const StateProvider<bool> trayHostAvailableProvider;
// The tray, or null while the desktop has no notification area to put an icon in (then the app runs
// without one: the window and the hotkeys still work).
extern const Provider<TrayService> trayServiceProvider;

} // namespace orvane
