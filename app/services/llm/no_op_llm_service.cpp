/*
 * Moves the given text straight into the result; for a command that is the target text, and the
 * command itself is dropped.
 */
#include "services/llm/no_op_llm_service.h"

namespace orvane {

QCoro::Task<PolishResult> NoOpLlmService::polish(std::optional<QString>, std::optional<QString>, QString text,
                                                 AiToggles)
{
    co_return PolishResult{std::move(text)};
}

QCoro::Task<PolishResult> NoOpLlmService::executeCommand(std::optional<QString>, QString, QString targetText)
{
    co_return PolishResult{std::move(targetText)};
}

} // namespace orvane
