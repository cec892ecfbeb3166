#pragma once

#include "core/models/ai_toggles.h"
#include "core/providers/provider_container.h"
#include "features/settings/data/settings_persistence.h"

#include <optional>

namespace orvane {

// The live dictation preferences. The session reads them at the moment of use, so a change applies to
// the next dictation; SettingsPersistence fills the first three from storage at start-up.
extern const StateProvider<QString> sttLanguageProvider; // default "en"
extern const StateProvider<QString> customInstructionsProvider; // default ""
extern const StateProvider<AiToggles> aiTogglesProvider; // default kDefaultAiToggles
// The chosen microphone, held in memory only; absent means the platform's default input.
extern const StateProvider<std::optional<QString>> selectedMicIdProvider;
extern const StateProvider<std::optional<QString>> selectedMicLabelProvider;

extern const Provider<SettingsPersistence> settingsPersistenceProvider;

} // namespace orvane
