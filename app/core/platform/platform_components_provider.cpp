/*
 * Starts as default components: null pointers and no Wayland desktop, until replaced.
 */
#include "core/platform/platform_components_provider.h"

namespace orvane {

const StateProvider<PlatformComponents> platformComponentsProvider{
    "platformComponentsProvider", [](ProviderRef &) { return PlatformComponents{}; }};

} // namespace orvane
