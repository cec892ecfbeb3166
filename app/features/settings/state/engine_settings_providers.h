#pragma once

#include "core/providers/provider.h"
#include "features/settings/data/engine_settings_store.h"
#include "features/settings/state/language_model_settings_notifier.h"
#include "features/settings/state/recognition_settings_notifier.h"

namespace orvane {

extern const Provider<EngineSettingsStore> engineSettingsStoreProvider;
// The Recognition and Language model sections' models; start-up loads both (loadEngineSettings).
extern const NotifierProvider<RecognitionSettingsNotifier> recognitionSettingsProvider;
extern const NotifierProvider<LanguageModelSettingsNotifier> languageModelSettingsProvider;

// Puts the stored engine settings, keys included, in force; bounded by the secret store's time-out.
QCoro::Task<> loadEngineSettings(ProviderContainer &container);

} // namespace orvane
