/*
 * Wires the two engine sections to one shared settings store and loads both at start-up. The store
 * is built from the preference store and the secret store, and each model gets it together with
 * the container, through which it puts a configuration in force. Start-up then runs the two loads
 * one after the other.
 */
#include "features/settings/state/engine_settings_providers.h"

#include "core/providers/core_providers.h"
#include "features/auth/state/auth_providers.h"

namespace orvane {

const Provider<EngineSettingsStore> engineSettingsStoreProvider{
    "engineSettingsStoreProvider", [](ProviderRef &ref) {
        return std::make_shared<EngineSettingsStore>(ref.watch(preferenceStoreProvider),
                                                     ref.watch(secureStoreProvider));
    }};

const NotifierProvider<RecognitionSettingsNotifier> recognitionSettingsProvider{
    "recognitionSettingsProvider", [](ProviderRef &ref) {
        return std::make_shared<RecognitionSettingsNotifier>(ref.container(),
                                                             ref.watch(engineSettingsStoreProvider));
    }};

const NotifierProvider<LanguageModelSettingsNotifier> languageModelSettingsProvider{
    "languageModelSettingsProvider", [](ProviderRef &ref) {
        return std::make_shared<LanguageModelSettingsNotifier>(ref.container(),
                                                               ref.watch(engineSettingsStoreProvider));
    }};

QCoro::Task<> loadEngineSettings(ProviderContainer &container)
{
    // Both models are fetched before the first wait, so this coroutine does not read the container
    // again once it has been suspended.
    const auto recognition = container.read(recognitionSettingsProvider);
    const auto languageModel = container.read(languageModelSettingsProvider);
    co_await recognition->load();
    co_await languageModel->load();
}

} // namespace orvane
