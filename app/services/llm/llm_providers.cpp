#include "services/llm/llm_providers.h"

#include "core/config/build_config.h"
#include "core/providers/core_providers.h"
#include "services/llm/claude_haiku_llm_service.h"
#include "services/llm/no_op_llm_service.h"

namespace orvane {

namespace {

std::optional<QString> presentOrAbsent(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

const Provider<LlmService> llmServiceProvider{
    "llmServiceProvider", [](ProviderRef &ref) -> std::shared_ptr<LlmService> {
        const QString workerUrl = *ref.watch(workerUrlProvider);
        const QString apiKey = *ref.watch(llmApiKeyProvider);
        const auto logger = ref.watch(loggerProvider);
        if (workerUrl.isEmpty() && apiKey.isEmpty())
            return std::make_shared<NoOpLlmService>();

        const auto tokenGetter = ref.watch(accessTokenGetterProvider);
        ClaudeHaikuLlmService::Options options{
            .apiKey = presentOrAbsent(apiKey),
            .workerUrl = presentOrAbsent(workerUrl),
            .gatewayUrl = ref.watch(appConfigProvider)->llmGatewayUrl,
            .referer = QString::fromUtf8(build::kWebsiteUrl),
        };
        return std::make_shared<ClaudeHaikuLlmService>(std::move(options), logger, *tokenGetter);
    }};

} // namespace orvane
