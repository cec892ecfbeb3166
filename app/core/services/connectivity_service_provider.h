#pragma once

#include "core/providers/provider.h"
#include "core/services/connectivity_service.h"

namespace orvane {

// The one ConnectivityService, following Qt's network information; disposed with the container.
extern const Provider<ConnectivityService> connectivityServiceProvider;

} // namespace orvane
