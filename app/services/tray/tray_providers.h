#pragma once

#include "core/providers/provider.h"
#include "services/tray/tray_service.h"

namespace orvane {

// The tray, or null when the desktop has no notification area to put an icon in (then the app runs
// without one: the window and the hotkeys still work).
extern const Provider<TrayService> trayServiceProvider;

} // namespace orvane
