#pragma once

#include "features/settings/state/engine_section_notifier.h"
#include "features/settings/state/recognition_settings_state.h"

namespace orvane {

// The Recognition section's model: loads the engine settings into recognitionEngineConfigProvider at
// start-up, and stores each change (keys in the secret store only) before putting it in force, so the
// next dictation uses it. Values are checked first; a refused one is reported at its field and nothing
// is stored.
class RecognitionSettingsNotifier final : public EngineSectionNotifier<RecognitionSettingsState>
{
    Q_OBJECT

public:
    RecognitionSettingsNotifier(ProviderContainer &container, std::shared_ptr<EngineSettingsStore> store);

    QCoro::Task<> load();
    void chooseEngine(SttEngine engine);
    // False when the key was refused (the problem is in the state).
    QCoro::Task<bool> saveCloudKey(QString key);
    // An empty `key` keeps the stored one.
    QCoro::Task<bool> saveServer(QString address, QString model, QString key);
    QCoro::Task<> removeKey(RecognitionField field);
    // Tries the chosen engine as saved: one connection to the cloud service, or a short silent
    // recording sent to the speech server. The offline recognizer needs no test.
    QCoro::Task<> test();

private:
    RecognitionEngineConfig config() const;
    // Puts `next` in force and shows it.
    void apply(const RecognitionEngineConfig &next);
    QCoro::Task<ConnectionCheck> check(SttEngine engine, RecognitionEngineConfig config);
};

} // namespace orvane
