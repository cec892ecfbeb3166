#pragma once

#include "core/models/ai_toggles.h"

#include <QList>
#include <QString>

#include <optional>

class QRegularExpression;

namespace orvane {

// Turns the user's AI options into the texts sent to the language model: the cleanup prompt for a
// dictated transcript, and the prompt and message for a spoken command that rewrites the previous
// dictation. Pure functions of their arguments; the patterns they match with are compiled once, on first
// use.
class PromptBuilder
{
public:
    // The cleanup system prompt: one rule line per toggle that is on, the rules that always apply, a
    // section on the application being dictated into when it is one we know, and the user's own
    // instructions once sanitised.
    static QString buildSystemPrompt(const AiToggles &toggles, const std::optional<QString> &appName,
                                     const std::optional<QString> &customInstructions);
    // The fixed command prompt followed by the application section. Toggles and custom instructions
    // play no part in commands.
    static QString buildCommandSystemPrompt(const std::optional<QString> &appName);
    static QString buildCommandUserMessage(const QString &command, const QString &targetText);
    // The instructions trimmed, cut to 500 UTF-16 units and stripped of phrases that try to take over
    // the model's instructions; nothing when no usable text remains.
    static std::optional<QString> sanitizeCustomInstructions(const QString &text);

private:
    // A class of target application: its short name and its rule lines ("- ..." joined by line feeds).
    struct AppContext
    {
        QString category;
        QString guidance;
    };

    static QString _buildAppContextSection(const std::optional<QString> &appName);
    static QString _buildCustomSection(const QString &customInstructions);
    static std::optional<AppContext> _detectAppContext(const QString &lowerCaseName);
    // True when any keyword pattern (one whole keyword each) matches the name.
    static bool _matchesAny(const QString &lowerCaseName, const QList<QRegularExpression> &keywordPatterns);
    static const QRegularExpression &_injectionPattern();
};

} // namespace orvane
