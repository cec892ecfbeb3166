#pragma once

#include "core/errors/app_error.h"

namespace orvane {

// The language model's answer arrived but is not the chat-completion object it should be.
class LlmAnswerError final : public AppError
{
public:
    explicit LlmAnswerError(QString message);

protected:
    QString className() const override { return QStringLiteral("LlmAnswerError"); }
};

} // namespace orvane
