#include "main/desktop_tray.h"

#include "core/platform/platform_components_provider.h"
#include "core/providers/core_providers.h"
#include "features/notes/state/notes_providers.h"
#include "services/tray/tray_providers.h"

#include <QCoreApplication>
#include <QSystemTrayIcon>

namespace orvane {

DesktopTray::DesktopTray(ProviderContainer &container, TrayWiring::Navigation navigation,
                         std::chrono::milliseconds hostPollInterval)
    : container_(container)
    , navigation_(std::move(navigation))
    , watcher_([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, hostPollInterval)
{
    connect(&watcher_, &TrayHostWatcher::hostAppeared, this, [this] {
        container_.set(trayHostAvailableProvider, true);
        if (setUp()) {
            container_.read(loggerProvider)
                ->info(QStringLiteral("Tray: a notification area appeared; the tray is set up"));
            emit trayAppeared();
        }
    });
}

void DesktopTray::start()
{
    if (setUp())
        return;
    container_.read(loggerProvider)
        ->info(QStringLiteral("Tray: the desktop has no tray; running without one"));
    watcher_.start();
}

bool DesktopTray::setUp()
{
    const auto tray = container_.read(trayServiceProvider);
    if (!tray)
        return false;
    const auto notes = container_.read(notesProvider);
    wiring_ = std::make_shared<TrayWiring>(
        TrayWiring::Dependencies{
            .tray = tray,
            .session = container_.read(sessionControlsProvider),
            .window = container_.read(platformComponentsProvider).windowManager,
            .createNote = [notes] { notes->createNote(); },
            .exitApplication = [](int code) { QCoreApplication::exit(code); },
            .logger = container_.read(loggerProvider),
        },
        navigation_);
    wiring_->init();
    return true;
}

} // namespace orvane
