/*
 * Decides which LlmService the program runs with and translates the settings into its options. The
 * factory reads its settings, then tests them from the most specific case to the general one, and
 * each branch returns a newly made service.
 */
#include "services/llm/llm_providers.h"

#include "core/config/build_config.h"
#include "core/providers/core_providers.h"
#include "services/llm/claude_haiku_llm_service.h"
#include "services/llm/no_op_llm_service.h"

namespace orvane {

namespace {

// Settings mark a missing value with an empty string, the service's options with an empty
// optional; this turns the first into the second.
std::optional<QString> presentOrAbsent(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

// Starts out empty, so isSet() is false until a gateway is put here.
const StateProvider<LlmGatewayConfig> llmGatewayConfigProvider{
    "llmGatewayConfigProvider", [](ProviderRef &) { return LlmGatewayConfig{}; }};

const Provider<LlmService> llmServiceProvider{
    "llmServiceProvider", [](ProviderRef &ref) -> std::shared_ptr<LlmService> {
        // Everything is watched before the first branch, so a later change rebuilds the service
        // whichever branch was taken.
        const QString workerUrl = *ref.watch(workerUrlProvider);
        const QString environmentKey = *ref.watch(llmApiKeyProvider);
        const LlmGatewayConfig own = ref.watch(llmGatewayConfigProvider);
        const auto logger = ref.watch(loggerProvider);
        const QString defaultGateway = ref.watch(appConfigProvider)->llmGatewayUrl;
        const QString referer = QString::fromUtf8(build::kWebsiteUrl);
        const auto tokenGetter = ref.watch(accessTokenGetterProvider);

        // The environment's key overrides the user's own gateway, as it always did.
        if (environmentKey.isEmpty() && own.isSet()) {
            // workerUrl stays absent, which sends the calls straight to the gateway; keyless lets
            // an address without a key pass the constructor's check.
            ClaudeHaikuLlmService::Options options{
                .apiKey = presentOrAbsent(own.key),
                .gatewayUrl = own.address.isEmpty() ? defaultGateway : own.address,
                .referer = referer,
                .model = own.model,
                .keyless = true,
            };
            return std::make_shared<ClaudeHaikuLlmService>(std::move(options), logger, *tokenGetter);
        }
        if (workerUrl.isEmpty() && environmentKey.isEmpty())
            return std::make_shared<NoOpLlmService>();
        ClaudeHaikuLlmService::Options options{
            .apiKey = presentOrAbsent(environmentKey),
            .workerUrl = presentOrAbsent(workerUrl),
            .gatewayUrl = defaultGateway,
            .referer = referer,
        };
        return std::make_shared<ClaudeHaikuLlmService>(std::move(options), logger, *tokenGetter);
    }};

} // namespace orvane
