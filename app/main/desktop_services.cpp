#include "main/desktop_services.h"

#include "core/providers/provider_container.h"
#include "services/hotkey/hotkey_providers.h"

namespace orvane {

QCoro::Task<std::shared_ptr<DesktopTray>> startDesktopServices(ProviderContainer &container,
                                                               TrayWiring::Navigation navigation)
{
    co_await container.read(hotkeyProvider)->loadAndRegisterAll();
    auto tray = std::make_shared<DesktopTray>(container, std::move(navigation));
    tray->start();
    co_return tray;
}

} // namespace orvane
