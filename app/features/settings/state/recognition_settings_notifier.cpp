/*
 * Keeps the Recognition section's state in step with the engine configuration held in
 * recognitionEngineConfigProvider, and tests the chosen engine. Each change is made on a copy of
 * that configuration and stored before apply sets the cell and rebuilds the shown state. A test
 * uses the configuration in force, not text still being typed, and its outcome stays in the state
 * until another test starts or the configuration changes.
 */
#include "features/settings/state/recognition_settings_notifier.h"

#include "core/providers/core_providers.h"
#include "features/settings/state/engine_field_rules.h"
#include "features/settings/state/settings_providers.h"
#include "services/audio/wav_file.h"
#include "services/stt/cloud_recognition_check.h"
#include "services/stt/server/speech_server_client.h"
#include "services/stt/server/speech_server_error.h"
#include "services/stt/stt_service_provider.h"

namespace orvane {

namespace {

// Half a second of silence: enough for a server to take the request, too little to cost it anything.
const QByteArray kSilentTestAudio(WavFile::kSampleRate, '\0');

} // namespace

RecognitionSettingsNotifier::RecognitionSettingsNotifier(ProviderContainer &container,
                                                         std::shared_ptr<EngineSettingsStore> store)
    : EngineSectionNotifier(container, std::move(store))
{
}

RecognitionEngineConfig RecognitionSettingsNotifier::config() const
{
    return container_.read(recognitionEngineConfigProvider);
}

QCoro::Task<> RecognitionSettingsNotifier::load()
{
    // After the wait store_ may be gone with the notifier, so a local pointer carries the store
    // through the read and the guard decides whether apply may run.
    QPointer<RecognitionSettingsNotifier> self(this);
    const std::shared_ptr<EngineSettingsStore> store = store_;
    const RecognitionEngineConfig loaded = co_await store->loadRecognition();
    if (self)
        apply(loaded);
}

void RecognitionSettingsNotifier::apply(const RecognitionEngineConfig &next)
{
    RecognitionSettingsState shown = state();
    // Setting the cell rebuilds the engine, so only a real change does; a test of the old settings no
    // longer says anything about the new ones.
    if (config() != next) {
        container_.set(recognitionEngineConfigProvider, next);
        shown.testResult.reset();
    }
    // Read after the cell has been set, so that it reflects `next` and not the configuration
    // before it.
    const SttEngine inUse = *container_.read(sttEngineProvider);
    shown.loaded = true;
    // With no choice made and the local engine in use, the section shows local as selected. Once
    // deepgram is chosen it shows deepgram, whichever engine is in use.
    shown.choice = next.choice.value_or(inUse);
    shown.engineInUse = sttEngineName(inUse);
    shown.environmentOverride = !container_.read(deepgramApiKeyProvider)->isEmpty();
    shown.cloudKeyStored = !next.cloudKey.isEmpty();
    shown.serverKeyStored = !next.serverKey.isEmpty();
    shown.serverAddress = next.serverUrl;
    shown.serverModel = next.serverModel;
    shown.keysStorable = store_->remembersKeys();
    shown.problem.reset();
    shown.saveFailed = false;
    setState(shown);
}

void RecognitionSettingsNotifier::chooseEngine(SttEngine engine)
{
    // The copy keeps the server's address, model and both keys, so switching engines loses none of
    // them.
    RecognitionEngineConfig next = config();
    next.choice = engine;
    // On a failed write the state keeps its earlier choice, because apply is what would change it.
    if (!storePreferences([&next](EngineSettingsStore &store) { store.saveRecognitionChoice(next); }))
        return;
    apply(next);
}

QCoro::Task<bool> RecognitionSettingsNotifier::saveCloudKey(QString key)
{
    // storeKey takes an empty key as a removal, so an empty one is refused here; removeKey is the
    // way to clear it. In saveServer an empty key is accepted and leaves the stored one alone.
    const std::optional<AppText> problem
        = key.isEmpty() ? std::optional(AppText::keyRequired) : EngineFieldRules::checkKey(key);
    if (!accept({{RecognitionField::cloudKey, problem}}))
        co_return false;
    const bool alive = co_await storeKey(EngineSettingsStore::kCloudKeyItem, key);
    if (!alive)
        co_return false;
    // The configuration is read only after the key is stored, so a change made during the wait is
    // not overwritten.
    RecognitionEngineConfig next = config();
    next.cloudKey = key;
    apply(next);
    co_return true;
}

QCoro::Task<bool> RecognitionSettingsNotifier::saveServer(QString address, QString model, QString key)
{
    if (!accept({{RecognitionField::serverAddress, EngineFieldRules::checkAddress(address, true)},
                 {RecognitionField::serverModel, EngineFieldRules::checkModel(model, true)},
                 {RecognitionField::serverKey, EngineFieldRules::checkKey(key)}}))
        co_return false;
    // The choice and the cloud key are carried over unchanged: saving a server does not select it.
    // The present server key stays too unless a new one is given.
    RecognitionEngineConfig next = config();
    next.serverUrl = EngineFieldRules::normalisedAddress(address);
    next.serverModel = model.trimmed();
    // The preferences are written before the key, so when they fail the secret store is not
    // touched.
    if (!storePreferences([&next](EngineSettingsStore &store) { store.saveRecognitionChoice(next); }))
        co_return false;
    if (!key.isEmpty()) {
        const bool alive = co_await storeKey(EngineSettingsStore::kServerKeyItem, key);
        if (!alive)
            co_return false;
        next.serverKey = key;
    }
    apply(next);
    co_return true;
}

QCoro::Task<> RecognitionSettingsNotifier::removeKey(RecognitionField field)
{
    // Any field other than cloudKey, serverAddress included, leads to the server key being
    // removed.
    const bool cloud = field == RecognitionField::cloudKey;
    const bool alive = co_await storeKey(
        cloud ? EngineSettingsStore::kCloudKeyItem : EngineSettingsStore::kServerKeyItem, QString());
    if (!alive)
        co_return;
    RecognitionEngineConfig next = config();
    (cloud ? next.cloudKey : next.serverKey).clear();
    apply(next);
}

QCoro::Task<> RecognitionSettingsNotifier::test()
{
    const RecognitionEngineConfig saved = config();
    // Taken from the state because saved.choice is empty until the user has chosen. Before
    // anything is loaded or chosen the state says local, so the test ends without a request.
    const SttEngine engine = state().choice;
    if (engine == SttEngine::deepgram && saved.cloudKey.isEmpty()) {
        refuse(RecognitionField::cloudKey, AppText::keyRequired);
        co_return;
    }
    // A missing address is reported at its field at once, without starting a test that could not
    // reach a server.
    if (engine == SttEngine::localServer && saved.serverUrl.isEmpty()) {
        refuse(RecognitionField::serverAddress, AppText::addressRequired);
        co_return;
    }
    if (engine == SttEngine::local || state().testing)
        co_return;
    // check receives its own copy of the configuration, so a change saved while the test runs does
    // not alter the request.
    co_await runTest(check(engine, saved));
}

QCoro::Task<ConnectionCheck> RecognitionSettingsNotifier::check(SttEngine engine,
                                                                RecognitionEngineConfig config)
{
    // Every engine but deepgram is handled as a speech server below; test has already returned for
    // the local one.
    if (engine == SttEngine::deepgram) {
        // The address and the language are read before the request is awaited, so this branch does
        // not use the notifier after the wait.
        const QString serviceUrl = container_.read(appConfigProvider)->sttUrl;
        const QString language = container_.read(sttLanguageProvider);
        co_return co_await CloudRecognitionCheck::run(serviceUrl, config.cloudKey, language);
    }
    SpeechServerClient client(
        {.origin = config.serverUrl, .model = config.serverModel, .key = config.serverKey});
    // The transcribed text is dropped, since a completed call is all that counts as success. A
    // SpeechServerError supplies its own outcome.
    try {
        co_await client.transcribe(WavFile::encode(kSilentTestAudio), QString());
    } catch (const SpeechServerError &error) {
        co_return error.check();
    }
    co_return ConnectionCheck::ok();
}

} // namespace orvane
