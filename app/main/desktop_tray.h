#pragma once

#include "services/tray/tray_host_watcher.h"
#include "services/tray/tray_wiring.h"

#include <QObject>

#include <chrono>
#include <memory>

namespace orvane {

class ProviderContainer;

// The tray for as long as the app runs: set up at once when the desktop has a notification area, or as
// soon as one appears (a panel that starts after the app). Until then the window's close button
// minimises instead of hiding, so the window can always be found again.
class DesktopTray final : public QObject
{
    Q_OBJECT

public:
    DesktopTray(ProviderContainer &container, TrayWiring::Navigation navigation,
                std::chrono::milliseconds hostPollInterval = TrayHostWatcher::kDefaultInterval);

    // Sets the tray up now, or starts watching for a notification area.
    void start();
    // The working tray's wiring; null while the desktop has no notification area.
    const std::shared_ptr<TrayWiring> &wiring() const { return wiring_; }

signals:
    // The tray was set up after the app started.
    void trayAppeared();

private:
    bool setUp();

    ProviderContainer &container_;
    TrayWiring::Navigation navigation_;
    TrayHostWatcher watcher_;
    std::shared_ptr<TrayWiring> wiring_;
};

} // namespace orvane
