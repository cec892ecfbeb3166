/*
 * Builds the tray only where the desktop has a notification area. The service provider watches the
 * availability flag, so a change of that flag leads to a new answer.
 */
#include "services/tray/tray_providers.h"

#include "core/providers/provider_container.h"
#include "services/tray/qt_tray_icon_component.h"

#include <QSystemTrayIcon>

namespace orvane {

const StateProvider<bool> trayHostAvailableProvider{
    "trayHostAvailableProvider", [](ProviderRef &) { return QSystemTrayIcon::isSystemTrayAvailable(); }};

const Provider<TrayService> trayServiceProvider{
    "trayServiceProvider", [](ProviderRef &ref) -> std::shared_ptr<TrayService> {
        if (!ref.watch(trayHostAvailableProvider))
            return nullptr;
        auto tray = std::make_shared<TrayService>(std::make_unique<QtTrayIconComponent>());
        // The captured pointer keeps the tray alive until its icon is taken away.
        ref.onDispose([tray] { tray->dispose(); });
        return tray;
    }};

} // namespace orvane
