/*
 * Builds the connectivity service over Qt's network status source, sharing one logger between
 * them.
 */
#include "core/services/connectivity_service_provider.h"

#include "core/providers/core_providers.h"
#include "core/services/qt_network_status_source.h"

namespace orvane {

const Provider<ConnectivityService> connectivityServiceProvider{
    "connectivityServiceProvider", [](ProviderRef &ref) {
        const auto logger = ref.watch(loggerProvider);
        auto service
            = std::make_shared<ConnectivityService>(std::make_unique<QtNetworkStatusSource>(logger), logger);
        // Stops platform reports even if someone still holds the service after the container drops
        // it.
        ref.onDispose([service] { service->dispose(); });
        return service;
    }};

} // namespace orvane
