#pragma once

#include "services/tray/tray_wiring.h"

#include <QCoroTask>

#include <memory>

namespace orvane {

class ProviderContainer;

// The app's desktop services, started once when the app starts: register the three hotkeys, then set up
// the tray when the desktop has one. Yields the tray's wiring, which the caller keeps for as long
// as the tray should work, or null without a tray. Registration failures end up in the hotkey state.
QCoro::Task<std::shared_ptr<TrayWiring>> startDesktopServices(ProviderContainer &container,
                                                              TrayWiring::Navigation navigation);

} // namespace orvane
