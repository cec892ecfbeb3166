#pragma once

#include <optional>

namespace orvane {

// The four switches of the language-model cleanup.
struct AiToggles
{
    bool removeFillers = true;
    bool fixGrammar = true;
    bool restructure = false;
    bool formatForContext = false;

    // Fields left empty keep their value: toggles.copyWith({.restructure = true}).
    struct Changes
    {
        std::optional<bool> removeFillers{};
        std::optional<bool> fixGrammar{};
        std::optional<bool> restructure{};
        std::optional<bool> formatForContext{};
    };

    AiToggles copyWith(const Changes &changes) const
    {
        return {changes.removeFillers.value_or(removeFillers), changes.fixGrammar.value_or(fixGrammar),
                changes.restructure.value_or(restructure),
                changes.formatForContext.value_or(formatForContext)};
    }

    bool anyOn() const { return removeFillers || fixGrammar || restructure || formatForContext; }

    friend bool operator==(const AiToggles &, const AiToggles &) = default;
};

// The one default: fillers removed and grammar fixed, no restructuring or formatting.
inline constexpr AiToggles kDefaultAiToggles{};

} // namespace orvane
