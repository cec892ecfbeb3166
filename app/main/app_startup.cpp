#include "main/app_startup.h"

#include "core/providers/core_providers.h"
#include "core/utils/detach.h"
#include "features/settings/state/engine_settings_providers.h"
#include "features/settings/state/settings_providers.h"
#include "features/transcription/state/transcription_providers.h"
#include "main/desktop_services.h"
#include "services/clipboard/clipboard_service_provider.h"

namespace orvane {

AppStartup::AppStartup(ProviderContainer &container)
    : container_(container)
{
}

QCoro::Task<> AppStartup::run(TrayWiring::Navigation navigation)
{
    // The stored language, switches and instructions are in force before anything can start a dictation.
    loadSettings();

    tray_ = co_await startDesktopServices(container_, std::move(navigation));
    // The engines the user set up, with their keys from the secret store, before the first warm-up.
    co_await loadEngineSettings(container_);

    detach(container_.read(transcriptionProvider)->warmUp(), container_.read(loggerProvider),
           QStringLiteral("warm up recognition"));
}

void AppStartup::loadSettings()
{
    container_.read(settingsPersistenceProvider)->load();
}

QCoro::Task<> AppStartup::onFirstFrame()
{
    const auto clipboard = container_.read(clipboardServiceProvider);
    const bool trusted = co_await clipboard->hasAccessibilityPermission();
    if (!trusted)
        co_await clipboard->requestAccessibilityPermission();
}

void AppStartup::release()
{
    tray_.reset();
}

} // namespace orvane
