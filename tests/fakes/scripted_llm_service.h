#pragma once

#include "services/llm/llm_service.h"

#include <QList>

#include <functional>

namespace orvane::fakes {

// A language model that answers at once with what the test scripted and records what it was asked.
class ScriptedLlmService final : public LlmService
{
public:
    struct PolishCall
    {
        std::optional<QString> appName;
        std::optional<QString> customInstructions;
        QString text;
        AiToggles toggles;
    };
    struct CommandCall
    {
        std::optional<QString> appName;
        QString command;
        QString targetText;
    };

    QCoro::Task<PolishResult> polish(std::optional<QString> appName,
                                     std::optional<QString> customInstructions, QString text,
                                     AiToggles toggles) override
    {
        polishCalls.append({appName, customInstructions, text, toggles});
        co_return PolishResult{polishWith ? polishWith(text) : text};
    }
    QCoro::Task<PolishResult> executeCommand(std::optional<QString> appName, QString command,
                                             QString targetText) override
    {
        commandCalls.append({appName, command, targetText});
        co_return PolishResult{commandWith ? commandWith(command, targetText) : targetText};
    }

    // Unset: the text comes back unchanged, as when the model cannot be reached.
    std::function<QString(const QString &text)> polishWith;
    std::function<QString(const QString &command, const QString &target)> commandWith;
    QList<PolishCall> polishCalls;
    QList<CommandCall> commandCalls;
};

} // namespace orvane::fakes
