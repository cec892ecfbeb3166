#pragma once

#include "core/models/ai_toggles.h"
#include "core/providers/provider_container.h"
#include "features/settings/data/settings_persistence.h"
#include "features/settings/state/settings_notifier.h"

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
// Whether a rewritten text's word difference is held in the panel before the paste (default true).
extern const StateProvider<bool> showChangesBeforePastingProvider;

extern const Provider<SettingsPersistence> settingsPersistenceProvider;

// Lists the microphones through a short-lived recorder of its own, disposed after each listing.
extern const Provider<MicLister> micListerProvider;
// The settings page's view model, created when the page first opens and kept for the run; it starts from
// the cells' values. Pending instructions are stored when the container is disposed.
extern const NotifierProvider<SettingsNotifier> settingsProvider;

} // namespace orvane
