#include "services/stt/stt_service_provider.h"

#include "core/providers/core_providers.h"
#include "services/stt/deepgram_stt_service.h"

namespace orvane {

const Provider<SttService> sttServiceProvider{
    "sttServiceProvider", [](ProviderRef &ref) -> std::shared_ptr<SttService> {
        return std::make_shared<DeepgramSttService>(DeepgramSttService::Options{
            .apiKey = *ref.watch(deepgramApiKeyProvider),
            .accessTokenGetter = *ref.watch(accessTokenGetterProvider),
            .logger = ref.watch(loggerProvider),
            .workerUrl = *ref.watch(workerUrlProvider),
            .serviceUrl = ref.watch(appConfigProvider)->sttUrl,
            .clock = ref.watch(clockProvider),
        });
    }};

} // namespace orvane
