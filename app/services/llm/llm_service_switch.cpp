/*
 * Forwards each call to whatever service the source function gives at that moment. Neither method
 * keeps the service once its call is over, so two calls in a row may reach different ones.
 */
#include "services/llm/llm_service_switch.h"

namespace orvane {

LlmServiceSwitch::LlmServiceSwitch(Source current)
    : current_(std::move(current))
{
}

QCoro::Task<PolishResult> LlmServiceSwitch::polish(std::optional<QString> appName,
                                                   std::optional<QString> customInstructions, QString text,
                                                   AiToggles toggles)
{
    // Held for the whole call: the configuration may change while the model answers.
    const std::shared_ptr<LlmService> service = current_();
    // Awaited here, so this coroutine's frame, and with it the hold on `service`, lasts until the
    // answer has come.
    co_return co_await service->polish(std::move(appName), std::move(customInstructions), std::move(text),
                                       toggles);
}

QCoro::Task<PolishResult> LlmServiceSwitch::executeCommand(std::optional<QString> appName, QString command,
                                                           QString targetText)
{
    const std::shared_ptr<LlmService> service = current_();
    co_return co_await service->executeCommand(std::move(appName), std::move(command), std::move(targetText));
}

} // namespace orvane
