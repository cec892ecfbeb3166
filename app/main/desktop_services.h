#pragma once

#include "main/desktop_tray.h"

#include <QCoroTask>

#include <memory>

namespace orvane {

class ProviderContainer;

// The app's desktop services, started once when the app starts: register the three hotkeys, then set up
// the tray, at once when the desktop has one or when one appears later. Yields the tray, which the caller
// keeps for as long as the tray should work. Registration failures end up in the hotkey state.
QCoro::Task<std::shared_ptr<DesktopTray>> startDesktopServices(ProviderContainer &container,
                                                               TrayWiring::Navigation navigation);

} // namespace orvane
