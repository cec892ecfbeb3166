#include "services/tray/tray_providers.h"

#include "core/providers/provider_container.h"
#include "services/tray/qt_tray_icon_component.h"

#include <QSystemTrayIcon>

namespace orvane {

const Provider<TrayService> trayServiceProvider{
    "trayServiceProvider", [](ProviderRef &ref) -> std::shared_ptr<TrayService> {
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            return nullptr;
        auto tray = std::make_shared<TrayService>(std::make_unique<QtTrayIconComponent>());
        ref.onDispose([tray] { tray->dispose(); });
        return tray;
    }};

} // namespace orvane
