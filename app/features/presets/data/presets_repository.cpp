#include "features/presets/data/presets_repository.h"

#include "core/storage/legacy_key_migration.h"
#include "features/presets/data/preset_codec.h"

namespace orvane {

PresetsRepository::PresetsRepository(std::shared_ptr<PreferenceStore> store,
                                     std::shared_ptr<AppLogger> logger, std::shared_ptr<const Clock> clock)
    : list_(kKey, store, UnreadableTextKeeper(store, std::move(logger), std::move(clock)),
            &PresetCodec::encode, &PresetCodec::decode)
{
}

void PresetsRepository::_migrateLegacyKey() const
{
    LegacyKeyMigration(list_.store(), list_.keeper())
        .run({
            .legacyKey = kLegacyKey,
            .currentKey = kKey,
            .whenBothExist = LegacyKeyMigration::WhenBothExist::removeLegacy,
            .check = [](const QString &text) { PresetCodec::decode(text); },
            .whenCheckFails = LegacyKeyMigration::WhenCheckFails::leaveBoth,
        });
}

QList<Preset> PresetsRepository::loadPresets() const
{
    _migrateLegacyKey();
    if (auto stored = list_.load())
        return *std::move(stored);
    QList<Preset> presets = builtInPresets();
    list_.save(presets);
    return presets;
}

void PresetsRepository::savePresets(const QList<Preset> &presets) const
{
    list_.save(presets);
}

} // namespace orvane
