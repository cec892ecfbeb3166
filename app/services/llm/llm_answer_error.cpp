/*
 * Hands AppError the caller's message together with one fixed sentence about an unusable answer.
 */
#include "services/llm/llm_answer_error.h"

namespace orvane {

LlmAnswerError::LlmAnswerError(QString message)
    : AppError(std::move(message), QStringLiteral("The language model gave an answer that cannot be used."))
{
}

} // namespace orvane
