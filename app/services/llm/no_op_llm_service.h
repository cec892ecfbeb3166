#pragma once

#include "services/llm/llm_service.h"

namespace orvane {

// The service when neither a backend nor a gateway key is configured: every call hands its text back at
// once, without logging or touching the network.
class NoOpLlmService final : public LlmService
{
public:
    QCoro::Task<PolishResult> polish(std::optional<QString> appName,
                                     std::optional<QString> customInstructions, QString text,
                                     AiToggles toggles) override;
    QCoro::Task<PolishResult> executeCommand(std::optional<QString> appName, QString command,
                                             QString targetText) override;
    bool isConfigured() const override { return false; }
};

} // namespace orvane
