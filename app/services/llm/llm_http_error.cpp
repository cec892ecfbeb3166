/*
 * Keeps the connection check beside the message and fixed sentence given to AppError.
 */
#include "services/llm/llm_http_error.h"

namespace orvane {

LlmHttpError::LlmHttpError(QString message, ConnectionCheck check)
    : AppError(std::move(message), QStringLiteral("The language model could not be reached."))
    , check_(check)
{
}

} // namespace orvane
