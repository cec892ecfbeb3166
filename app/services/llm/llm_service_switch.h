#pragma once

#include "services/llm/llm_service.h"

#include <functional>
#include <memory>

namespace orvane {

// The language-model service configured at the moment of each call. The dictation session keeps this
// one object for its whole life, so a gateway set up in the settings serves the next dictation without
// rebuilding the session.
class LlmServiceSwitch final : public LlmService
{
public:
    using Source = std::function<std::shared_ptr<LlmService>()>;

    explicit LlmServiceSwitch(Source current);

    QCoro::Task<PolishResult> polish(std::optional<QString> appName,
                                     std::optional<QString> customInstructions, QString text,
                                     AiToggles toggles) override;
    QCoro::Task<PolishResult> executeCommand(std::optional<QString> appName, QString command,
                                             QString targetText) override;

private:
    Source current_;
};

} // namespace orvane
