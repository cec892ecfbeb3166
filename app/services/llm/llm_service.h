#pragma once

#include "core/models/ai_toggles.h"
#include "services/llm/polish_result.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace orvane {

// Sends dictated text to a language model. Never fails towards the caller for expected trouble (no
// network, a refused request, an odd answer): it logs and gives back the text it was handed, so the
// dictation still delivers the unpolished words. Arguments are taken by value because the calls are
// coroutines that outlive the caller's expression.
class LlmService
{
public:
    virtual ~LlmService() = default;

    // Cleans up `text` as the toggles ask; `appName` is the application in front, `customInstructions`
    // the user's own wishes (either may be absent).
    virtual QCoro::Task<PolishResult> polish(std::optional<QString> appName,
                                             std::optional<QString> customInstructions, QString text,
                                             AiToggles toggles)
        = 0;
    // Applies the spoken `command` to `targetText`, the text the previous dictation delivered.
    virtual QCoro::Task<PolishResult> executeCommand(std::optional<QString> appName, QString command,
                                                     QString targetText)
        = 0;
    // False for the stand-in used when no language model is set up: its calls hand the text back as is.
    virtual bool isConfigured() const { return true; }
};

} // namespace orvane
