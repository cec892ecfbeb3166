#include "main/main_screen_startup.h"

#include "core/providers/core_providers.h"
#include "core/utils/detach.h"
#include "features/transcription/state/transcription_providers.h"
#include "services/clipboard/clipboard_service_provider.h"
#include "services/tray/desktop_startup.h"

namespace orvane {

MainScreenStartup::MainScreenStartup(ProviderContainer &container)
    : container_(container)
{
}

QCoro::Task<> MainScreenStartup::run()
{
    // No screen that opens the notes or the settings exists yet: the tray's items for them show the
    // window.
    tray_ = co_await startDesktopServices(container_, {});

    const auto clipboard = container_.read(clipboardServiceProvider);
    const bool trusted = co_await clipboard->hasAccessibilityPermission();
    if (!trusted)
        co_await clipboard->requestAccessibilityPermission();

    detach(container_.read(transcriptionProvider)->warmUp(), container_.read(loggerProvider),
           QStringLiteral("warm up recognition"));
}

void MainScreenStartup::release()
{
    tray_.reset();
}

} // namespace orvane
