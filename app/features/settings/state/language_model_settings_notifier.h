#pragma once

#include "features/settings/state/engine_section_notifier.h"
#include "features/settings/state/language_model_settings_state.h"

namespace orvane {

// The Language model section's model: loads the gateway settings into llmGatewayConfigProvider at
// start-up, and stores each change (the key in the secret store only) before putting it in force, so
// the next AI Enhanced dictation uses it. Values are checked first; a refused one is reported at its
// field and nothing is stored.
class LanguageModelSettingsNotifier final : public EngineSectionNotifier<LanguageModelSettingsState>
{
    Q_OBJECT

public:
    LanguageModelSettingsNotifier(ProviderContainer &container, std::shared_ptr<EngineSettingsStore> store);

    QCoro::Task<> load();
    // An empty `key` keeps the stored one. False when a value was refused (the problem is in the state).
    QCoro::Task<bool> save(QString address, QString model, QString key);
    QCoro::Task<> removeKey();
    // Sends one tiny request to the gateway as saved (the default address and model where none is set).
    QCoro::Task<> test();

private:
    LlmGatewayConfig config() const;
    void apply(const LlmGatewayConfig &next);
};

} // namespace orvane
