#include "services/stt/stt_service_provider.h"

#include "core/providers/core_providers.h"
#include "services/stt/deepgram_stt_service.h"
#include "services/stt/local/local_stt_service.h"
#include "services/stt/server/speech_server_stt_service.h"

namespace orvane {

namespace {

// The offline recognizer's timeouts, with the idle period the configuration may shorten.
LocalSttService::Timeouts localTimeouts(ProviderRef &ref)
{
    LocalSttService::Timeouts timeouts;
    if (const auto idle = ref.watch(appConfigProvider)->offlineModelIdleRelease)
        timeouts.releaseAfterIdle = *idle;
    return timeouts;
}

} // namespace

const StateProvider<RecognitionEngineConfig> recognitionEngineConfigProvider{
    "recognitionEngineConfigProvider", [](ProviderRef &) { return RecognitionEngineConfig{}; }};

const Provider<SttEngine> sttEngineProvider{
    "sttEngineProvider", [](ProviderRef &ref) {
        return std::make_shared<SttEngine>(chooseSttEngine(*ref.watch(workerUrlProvider),
                                                           *ref.watch(deepgramApiKeyProvider),
                                                           ref.watch(recognitionEngineConfigProvider)));
    }};

const Provider<QString> sttEngineNameProvider{
    "sttEngineNameProvider",
    [](ProviderRef &ref) { return std::make_shared<QString>(sttEngineName(*ref.watch(sttEngineProvider))); }};

const Provider<SttService> sttServiceProvider{
    "sttServiceProvider", [](ProviderRef &ref) -> std::shared_ptr<SttService> {
        const auto logger = ref.watch(loggerProvider);
        const SttEngine engine = *ref.watch(sttEngineProvider);
        const RecognitionEngineConfig config = ref.watch(recognitionEngineConfigProvider);
        logger->info(QStringLiteral("STT: speech recognition engine: ") + sttEngineName(engine));
        switch (engine) {
        case SttEngine::local:
            return std::make_shared<LocalSttService>(
                LocalSttService::Options{.logger = logger, .timeouts = localTimeouts(ref)});
        case SttEngine::localServer:
            return std::make_shared<SpeechServerSttService>(SpeechServerSttService::Options{
                .server = {.origin = config.serverUrl, .model = config.serverModel, .key = config.serverKey},
                .logger = logger,
            });
        case SttEngine::deepgram: break;
        }
        // The environment's key overrides the user's own; the user's own key is used directly, not
        // through the backend.
        const QString environmentKey = *ref.watch(deepgramApiKeyProvider);
        const bool ownKey = environmentKey.isEmpty() && !config.cloudKey.isEmpty();
        return std::make_shared<DeepgramSttService>(DeepgramSttService::Options{
            .apiKey = ownKey ? config.cloudKey : environmentKey,
            .accessTokenGetter = *ref.watch(accessTokenGetterProvider),
            .logger = logger,
            .workerUrl = ownKey ? QString() : *ref.watch(workerUrlProvider),
            .serviceUrl = ref.watch(appConfigProvider)->sttUrl,
            .clock = ref.watch(clockProvider),
        });
    }};

const Provider<SttService> offlineFallbackSttProvider{
    "offlineFallbackSttProvider", [](ProviderRef &ref) -> std::shared_ptr<SttService> {
        // A whole dictation (up to two minutes of audio) is recognised at once, not as it is spoken, so
        // its final is waited for in full.
        LocalSttService::Timeouts timeouts = localTimeouts(ref);
        timeouts.finishAtLeast = timeouts.finish = std::chrono::seconds(60);
        return std::make_shared<LocalSttService>(
            LocalSttService::Options{.logger = ref.watch(loggerProvider), .timeouts = timeouts});
    }};

} // namespace orvane
