#pragma once

#include "core/logging/app_logger.h"
#include "core/providers/state_notifier.h"
#include "core/utils/clock.h"
#include "features/presets/data/presets_repository.h"
#include "features/presets/state/presets_state.h"

#include <functional>
#include <memory>

namespace orvane {

// The presets panel's view model. Applying a preset hands its switches to `onApply` (which sets the
// toggles the next dictation uses) without saving them; saving and deleting presets update the state,
// then save the whole list synchronously. A failed save is logged and kept in `error`.
class PresetsNotifier final : public StateNotifier<PresetsState>
{
public:
    using ApplyCallback = std::function<void(const AiToggles &)>;

    // Loads the stored presets (the built-in ones on first use) before returning.
    PresetsNotifier(std::shared_ptr<const PresetsRepository> repository, std::shared_ptr<AppLogger> logger,
                    std::shared_ptr<const Clock> clock, ApplyCallback onApply);

    // Nothing happens for an unknown id.
    void applyPreset(const QString &id);
    // The panel passes a trimmed, non-empty name; the id is the time in milliseconds, "_" and a hash of
    // the name, so the same name saved twice in one millisecond gives the same id.
    void saveAsPreset(const QString &name, const AiToggles &toggles);
    // Built-in presets are not protected here; the panel offers deletion only for the user's own.
    void deletePreset(const QString &id);

private:
    void _persist();
    void _loadPresets();

    std::shared_ptr<const PresetsRepository> repository_;
    std::shared_ptr<AppLogger> logger_;
    std::shared_ptr<const Clock> clock_;
    ApplyCallback onApply_;
};

} // namespace orvane
