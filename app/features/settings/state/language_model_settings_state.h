#pragma once

#include "core/network/connection_check.h"
#include "features/settings/state/field_problem.h"

#include <QString>

#include <optional>

namespace orvane {

enum class LanguageModelField { address, key, model };

// Which language model AI Enhanced dictation uses now.
enum class LanguageModelUse {
    // None: the text is pasted as spoken.
    none,
    // The gateway set up in the section.
    ownGateway,
    // The account's backend.
    account,
    // The gateway key of the environment (ORVANE_LLM_API_KEY).
    environment,
};

// What the Language model section shows. The key is never shown back: only whether one is stored.
struct LanguageModelSettingsState
{
    bool loaded = false;
    QString address{};
    QString model{};
    bool keyStored = false;
    LanguageModelUse use = LanguageModelUse::none;
    bool keysStorable = true;
    bool testing = false;
    std::optional<ConnectionCheck> testResult{};
    std::optional<FieldProblem<LanguageModelField>> problem{};
    bool saveFailed = false;

    bool operator==(const LanguageModelSettingsState &) const = default;
};

} // namespace orvane
