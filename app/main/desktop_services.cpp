#include "main/desktop_services.h"

#include "core/platform/platform_components_provider.h"
#include "core/providers/core_providers.h"
#include "features/notes/state/notes_providers.h"
#include "services/autostart/autostart_entry.h"
#include "services/hotkey/hotkey_providers.h"
#include "services/tray/tray_providers.h"

#include <QCoreApplication>

namespace orvane {

QCoro::Task<std::shared_ptr<TrayWiring>> startDesktopServices(ProviderContainer &container,
                                                              TrayWiring::Navigation navigation)
{
    co_await container.read(hotkeyProvider)->loadAndRegisterAll();

    const auto tray = container.read(trayServiceProvider);
    if (!tray) {
        container.read(loggerProvider)
            ->info(QStringLiteral("Tray: the desktop has no tray; running without one"));
        co_return std::shared_ptr<TrayWiring>();
    }
    const auto notes = container.read(notesProvider);
    auto wiring = std::make_shared<TrayWiring>(
        TrayWiring::Dependencies{
            .tray = tray,
            .session = container.read(sessionControlsProvider),
            .window = container.read(platformComponentsProvider).windowManager,
            .createNote = [notes] { notes->createNote(); },
            .exitApplication = [](int code) { QCoreApplication::exit(code); },
            .logger = container.read(loggerProvider),
            .autostart = std::make_shared<AutostartEntry>(AutostartEntry::userAutostartDir(),
                                                          QCoreApplication::applicationFilePath()),
        },
        std::move(navigation));
    wiring->init();
    co_return wiring;
}

} // namespace orvane
