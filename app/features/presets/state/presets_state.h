#pragma once

#include "features/presets/data/preset.h"

#include <optional>

namespace orvane {

// The presets in list order and the one applied last in this run (never stored).
struct PresetsState
{
    QList<Preset> presets{};
    bool isLoading = false;
    std::optional<QString> activePresetId{};
    std::optional<QString> error{};

    struct Changes
    {
        std::optional<QList<Preset>> presets{};
        std::optional<bool> isLoading{};
        std::optional<QString> activePresetId{};
        std::optional<QString> error{};
        // Makes activePresetId absent whatever else is given.
        bool clearActivePreset = false;
    };

    PresetsState copyWith(const Changes &changes) const
    {
        return {changes.presets.value_or(presets), changes.isLoading.value_or(isLoading),
                changes.clearActivePreset
                    ? std::nullopt
                    : (changes.activePresetId ? changes.activePresetId : activePresetId),
                changes.error ? changes.error : error};
    }

    friend bool operator==(const PresetsState &, const PresetsState &) = default;
};

} // namespace orvane
