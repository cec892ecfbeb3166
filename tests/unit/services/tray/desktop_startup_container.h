#pragma once

#include "core/channels/binary_messenger_provider.h"
#include "core/platform/platform_components_provider.h"
#include "core/providers/core_providers.h"
#include "core/services/session_controls.h"

#include <memory>

namespace orvane::test {

// A provider container for the desktop start-up duties: private data folder, the test's logger, its
// end of a messenger pair, its session and its platform components.
inline std::unique_ptr<ProviderContainer>
makeDesktopStartupContainer(const QString &dataDir, std::shared_ptr<AppLogger> logger,
                            std::shared_ptr<SessionControls> session, const PlatformComponents &components)
{
    auto container = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
        appDataDirProvider.overrideWithValue(std::make_shared<QString>(dataDir)),
        loggerProvider.overrideWithValue(std::move(logger)),
        binaryMessengerProvider.overrideWithValue(components.messenger),
        sessionControlsProvider.overrideWithValue(std::move(session)),
    });
    container->set(platformComponentsProvider, components);
    return container;
}

} // namespace orvane::test
