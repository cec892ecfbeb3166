/*
 * Builds the update notifier and the UpdateService behind it from the container's shared logger,
 * configuration, connectivity service and clock.
 */
#include "services/update/update_providers.h"

#include "core/platform/platform_components_provider.h"
#include "core/providers/core_providers.h"
#include "core/services/connectivity_service_provider.h"
#include "core/utils/qt_one_shot_timer.h"

namespace orvane {

const NotifierProvider<UpdateNotifier> updateProvider{
    "updateProvider", [](ProviderRef &ref) {
        const auto logger = ref.watch(loggerProvider);
        const auto config = ref.watch(appConfigProvider);
        // Read when a download completes: the runner hands its components in once, at start.
        ProviderContainer &container = ref.container();
        // The getter passed last holds the container by reference, so the container must outlive
        // each call the service makes to it.
        auto service = std::make_shared<UpdateService>(
            UpdateService::Settings{.feedUrl = config->releaseFeedUrl, .runningVersion = config->version},
            logger, ref.watch(connectivityServiceProvider),
            [&container] { return container.read(platformComponentsProvider).fileRevealer; });
        auto notifier = std::make_shared<UpdateNotifier>(std::move(service), logger, ref.watch(clockProvider),
                                                         &QtOneShotTimer::create);
        // The callback holds a share of the notifier, so it still exists when the container
        // disposes it. Disposal cancels the timer, and a check or download still running then ends
        // without changing the state.
        ref.onDispose([notifier] { notifier->dispose(); });
        return notifier;
    }};

} // namespace orvane
