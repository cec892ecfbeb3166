#pragma once

#include "core/logging/app_logger.h"
#include "services/llm/llm_http_client.h"
#include "services/llm/llm_service.h"

#include <functional>
#include <memory>

namespace orvane {

// Reaches the Claude Haiku model either through the backend worker (its "/polish", with the signed-in
// user's access token) or, when only a gateway key is configured, straight through an
// OpenRouter-compatible chat-completion gateway. The path is fixed at construction: the worker whenever
// its address is given.
class ClaudeHaikuLlmService final : public LlmService
{
public:
    // The signed-in account's access token, fetched anew for each call, or nothing.
    using TokenProvider = std::function<QCoro::Task<std::optional<QString>>()>;

    static constexpr auto kModel = "anthropic/claude-haiku-4.5";
    static constexpr int kMaxTokens = 4096;

    struct Options
    {
        std::optional<QString> apiKey{}; // gateway key
        std::optional<QString> workerUrl{}; // backend origin, no trailing slash
        QString gatewayUrl{}; // the gateway's API root, such as "https://openrouter.ai/api"
        QString referer{}; // the product's web address, sent to the gateway as the referring page
        LlmHttpClient::Timeouts timeouts{};
        // The model the gateway is asked for; empty means kModel. A server of the user's own names its
        // models differently.
        QString model{};
        // The gateway takes requests without a key (an OpenAI-compatible server on the user's machine).
        bool keyless = false;
    };

    // Throws std::invalid_argument when neither a worker address nor a key is given, unless the gateway
    // is keyless.
    ClaudeHaikuLlmService(Options options, std::shared_ptr<AppLogger> logger, TokenProvider tokenProvider);

    QCoro::Task<PolishResult> polish(std::optional<QString> appName,
                                     std::optional<QString> customInstructions, QString text,
                                     AiToggles toggles) override;
    QCoro::Task<PolishResult> executeCommand(std::optional<QString> appName, QString command,
                                             QString targetText) override;

    bool viaWorker() const { return viaWorker_; }

private:
    struct Call;

    // One request: `userText` is sent as the worker's "rawText", and to the gateway after
    // `gatewayPrefix`; `fallback` is what the call gives back when the model cannot be used.
    Call _prepare(const QString &systemPrompt, const QString &userText, const QString &gatewayPrefix,
                  QString fallback) const;
    static QCoro::Task<PolishResult> _run(Call call);

    bool viaWorker_ = false;
    QString model_;
    std::shared_ptr<AppLogger> logger_;
    TokenProvider tokenProvider_;
    // Shared with calls in flight, which may outlive a service rebuilt by the provider graph.
    std::shared_ptr<LlmHttpClient> client_;
};

} // namespace orvane
