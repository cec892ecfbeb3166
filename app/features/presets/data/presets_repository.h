#pragma once

#include "core/storage/stored_list.h"
#include "features/presets/data/preset.h"

namespace orvane {

// The presets under "orvane_presets" in the preference store. Stateless and synchronous; throws
// PreferenceStoreError / PreferenceTypeError when the store fails.
class PresetsRepository
{
public:
    static inline const QString kKey = QStringLiteral("orvane_presets");
    static inline const QString kLegacyKey = QStringLiteral("brisaline_presets");

    PresetsRepository(std::shared_ptr<PreferenceStore> store, std::shared_ptr<AppLogger> logger,
                      std::shared_ptr<const Clock> clock);

    // Migrates the legacy key, then reads the list. When nothing is stored, or the stored text cannot be
    // read (it is kept aside first), the built-in presets are saved and returned.
    QList<Preset> loadPresets() const;
    void savePresets(const QList<Preset> &presets) const;

private:
    void _migrateLegacyKey() const;

    StoredList<Preset> list_;
};

} // namespace orvane
