#pragma once

#include "core/storage/preference_store.h"
#include "core/storage/secure_store.h"
#include "services/llm/llm_gateway_config.h"
#include "services/stt/recognition_engine_config.h"

#include <QCoroTask>

#include <memory>

namespace orvane {

// Where the engines' settings are kept: the choices, addresses and models in the preference store, the
// keys only in the secret store. An empty key is stored as no item at all.
class EngineSettingsStore
{
public:
    // The secret store's item names of the keys.
    static constexpr auto kCloudKeyItem = "recognition_api_key";
    static constexpr auto kServerKeyItem = "speech_server_api_key";
    static constexpr auto kGatewayKeyItem = "llm_gateway_api_key";

    EngineSettingsStore(std::shared_ptr<PreferenceStore> preferences, std::shared_ptr<SecureStore> secrets);

    // Never throw for a missing item; an unreadable preference reads as its default.
    QCoro::Task<RecognitionEngineConfig> loadRecognition();
    // What a recognition needs: the same, with only the chosen engine's key read, so that a choice
    // needing none (the offline recognizer, the build's default) never waits on the secret store.
    QCoro::Task<RecognitionEngineConfig> loadRecognitionInUse();
    QCoro::Task<LlmGatewayConfig> loadLanguageModel();

    // Throw PreferenceStoreError when the preferences cannot be written.
    void saveRecognitionChoice(const RecognitionEngineConfig &config);
    QCoro::Task<> saveKey(QString item, QString key);
    void saveLanguageModelAddress(const LlmGatewayConfig &config);

    // False once the secret store failed in this run: keys then last only until the app quits.
    bool remembersKeys() const { return secrets_->remembers(); }

private:
    QString text(const Setting<QString> &setting) const;
    RecognitionEngineConfig recognitionWithoutKeys() const;
    QCoro::Task<QString> key(QString item);

    std::shared_ptr<PreferenceStore> preferences_;
    std::shared_ptr<SecureStore> secrets_;
};

} // namespace orvane
