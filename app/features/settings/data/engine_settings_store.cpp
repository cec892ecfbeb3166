#include "features/settings/data/engine_settings_store.h"

#include "core/settings/settings_registry.h"

namespace orvane {

EngineSettingsStore::EngineSettingsStore(std::shared_ptr<PreferenceStore> preferences,
                                         std::shared_ptr<SecureStore> secrets)
    : preferences_(std::move(preferences))
    , secrets_(std::move(secrets))
{
}

QString EngineSettingsStore::text(const Setting<QString> &setting) const
{
    try {
        return preferences_->value(setting);
    } catch (const std::exception &) {
        // A value of the wrong type or an unusable store: the setting reads as never set.
        return setting.defaultValue;
    }
}

QCoro::Task<QString> EngineSettingsStore::key(QString item)
{
    const std::shared_ptr<SecureStore> secrets = secrets_;
    const std::optional<QString> found = co_await secrets->read(std::move(item));
    co_return found.value_or(QString());
}

RecognitionEngineConfig EngineSettingsStore::recognitionWithoutKeys() const
{
    return {
        .choice = sttEngineFromKey(text(settings::recognitionEngine)),
        .serverUrl = text(settings::speechServerUrl),
        .serverModel = text(settings::speechServerModel),
    };
}

QCoro::Task<RecognitionEngineConfig> EngineSettingsStore::loadRecognition()
{
    RecognitionEngineConfig config = recognitionWithoutKeys();
    config.cloudKey = co_await key(QLatin1String(kCloudKeyItem));
    config.serverKey = co_await key(QLatin1String(kServerKeyItem));
    co_return config;
}

QCoro::Task<RecognitionEngineConfig> EngineSettingsStore::loadRecognitionInUse()
{
    RecognitionEngineConfig config = recognitionWithoutKeys();
    if (config.choice == SttEngine::deepgram)
        config.cloudKey = co_await key(QLatin1String(kCloudKeyItem));
    if (config.choice == SttEngine::localServer)
        config.serverKey = co_await key(QLatin1String(kServerKeyItem));
    co_return config;
}

QCoro::Task<LlmGatewayConfig> EngineSettingsStore::loadLanguageModel()
{
    LlmGatewayConfig config{.address = text(settings::llmGatewayUrl), .model = text(settings::llmModel)};
    config.key = co_await key(QLatin1String(kGatewayKeyItem));
    co_return config;
}

void EngineSettingsStore::saveRecognitionChoice(const RecognitionEngineConfig &config)
{
    preferences_->setValue(settings::recognitionEngine,
                           config.choice ? sttEngineKey(*config.choice) : QString());
    preferences_->setValue(settings::speechServerUrl, config.serverUrl);
    preferences_->setValue(settings::speechServerModel, config.serverModel);
}

QCoro::Task<> EngineSettingsStore::saveKey(QString item, QString key)
{
    const std::shared_ptr<SecureStore> secrets = secrets_;
    if (key.isEmpty())
        co_await secrets->remove(std::move(item));
    else
        co_await secrets->write(std::move(item), std::move(key));
}

void EngineSettingsStore::saveLanguageModelAddress(const LlmGatewayConfig &config)
{
    preferences_->setValue(settings::llmGatewayUrl, config.address);
    preferences_->setValue(settings::llmModel, config.model);
}

} // namespace orvane
