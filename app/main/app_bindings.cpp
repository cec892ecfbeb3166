#include "main/app_bindings.h"

#include "core/providers/provider_container.h"
#include "core/services/session_controls.h"
#include "features/transcription/state/transcription_providers.h"

namespace orvane {

std::vector<ProviderOverride> withAppBindings(std::vector<ProviderOverride> overrides)
{
    std::vector<ProviderOverride> all{
        sessionControlsProvider.overrideWith([](ProviderRef &ref) -> std::shared_ptr<SessionControls> {
            return ref.read(transcriptionProvider);
        }),
    };
    all.insert(all.end(), std::make_move_iterator(overrides.begin()),
               std::make_move_iterator(overrides.end()));
    return all;
}

} // namespace orvane
