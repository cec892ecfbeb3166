#pragma once

#include "core/models/snippet.h"
#include "core/utils/entry_text_rule.h"

#include <QList>

#include <optional>

namespace orvane {

// The snippets the user keeps, in the order they were added.
struct SnippetsState
{
    static constexpr qsizetype kMaxSnippets = 50;
    static constexpr EntryTextRule kTriggerRule{.maxLength = 100};
    // Room for a letter or a long signature, not for a pasted document.
    static constexpr EntryTextRule kContentRule{.maxLength = 10000, .multiLine = true};

    QList<Snippet> snippets{};
    bool isLoading = false;
    // The latest failure to save; once set it stays.
    std::optional<QString> error{};

    bool isAtLimit() const { return snippets.size() >= kMaxSnippets; }

    struct Changes
    {
        std::optional<QList<Snippet>> snippets{};
        std::optional<bool> isLoading{};
        std::optional<QString> error{};
    };

    SnippetsState copyWith(const Changes &changes) const
    {
        return {changes.snippets.value_or(snippets), changes.isLoading.value_or(isLoading),
                changes.error ? changes.error : error};
    }

    friend bool operator==(const SnippetsState &, const SnippetsState &) = default;
};

} // namespace orvane
