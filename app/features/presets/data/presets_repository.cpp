#include "features/presets/data/presets_repository.h"

#include "core/settings/settings_registry.h"
#include "features/presets/data/preset_codec.h"

namespace orvane {

// A legacy list that does not decode stays where it is, so that nothing the user made is lost; when both
// keys exist the current list wins and the legacy one goes.
template<>
const StoredListSpec<Preset> ListRepository<Preset>::spec
    = StoredListSpec<Preset>::of<PresetCodec>(settings::presets,
                                              {LegacyKeyMigration::WhenBothExist::removeLegacy,
                                               &PresetCodec::decode,
                                               LegacyKeyMigration::WhenCheckFails::leaveBoth});

template<>
QList<Preset> ListRepository<Preset>::load() const
{
    if (auto stored = list_.load())
        return *std::move(stored);
    QList<Preset> presets = builtInPresets();
    list_.save(presets);
    return presets;
}

} // namespace orvane
