#include "services/stt/stt_service_provider.h"

#include "core/providers/core_providers.h"
#include "services/stt/deepgram_stt_service.h"
#include "services/stt/local/local_stt_service.h"

namespace orvane {

const Provider<SttEngine> sttEngineProvider{
    "sttEngineProvider", [](ProviderRef &ref) {
        return std::make_shared<SttEngine>(
            chooseSttEngine(*ref.watch(workerUrlProvider), *ref.watch(deepgramApiKeyProvider)));
    }};

const Provider<QString> sttEngineNameProvider{
    "sttEngineNameProvider",
    [](ProviderRef &ref) { return std::make_shared<QString>(sttEngineName(*ref.watch(sttEngineProvider))); }};

const Provider<SttService> sttServiceProvider{
    "sttServiceProvider", [](ProviderRef &ref) -> std::shared_ptr<SttService> {
        const auto logger = ref.watch(loggerProvider);
        const SttEngine engine = *ref.watch(sttEngineProvider);
        logger->info(QStringLiteral("STT: speech recognition engine: ") + sttEngineName(engine));
        if (engine == SttEngine::local)
            return std::make_shared<LocalSttService>(LocalSttService::Options{.logger = logger});
        return std::make_shared<DeepgramSttService>(DeepgramSttService::Options{
            .apiKey = *ref.watch(deepgramApiKeyProvider),
            .accessTokenGetter = *ref.watch(accessTokenGetterProvider),
            .logger = logger,
            .workerUrl = *ref.watch(workerUrlProvider),
            .serviceUrl = ref.watch(appConfigProvider)->sttUrl,
            .clock = ref.watch(clockProvider),
        });
    }};

const Provider<SttService> offlineFallbackSttProvider{
    "offlineFallbackSttProvider", [](ProviderRef &ref) -> std::shared_ptr<SttService> {
        if (*ref.watch(sttEngineProvider) == SttEngine::local)
            return nullptr;
        // A whole dictation (up to two minutes of audio) is recognised at once, not as it is spoken.
        LocalSttService::Timeouts timeouts;
        timeouts.finish = std::chrono::seconds(60);
        return std::make_shared<LocalSttService>(
            LocalSttService::Options{.logger = ref.watch(loggerProvider), .timeouts = timeouts});
    }};

} // namespace orvane
