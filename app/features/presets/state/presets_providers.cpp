#include "features/presets/state/presets_providers.h"

#include "core/providers/core_providers.h"
#include "core/providers/make_store_repository.h"
#include "features/settings/state/settings_providers.h"

namespace orvane {

const Provider<PresetsRepository> presetsRepositoryProvider{"presetsRepositoryProvider",
                                                            makeStoreRepository<PresetsRepository>};

const NotifierProvider<PresetsNotifier> presetsProvider{
    "presetsProvider", [](ProviderRef &ref) {
        ProviderContainer &container = ref.container();
        return std::make_shared<PresetsNotifier>(
            ref.watch(presetsRepositoryProvider), ref.watch(loggerProvider), ref.watch(clockProvider),
            [&container](const AiToggles &toggles) { container.set(aiTogglesProvider, toggles); });
    }};

} // namespace orvane
