#pragma once

#include "core/utils/entry_text_rule.h"

#include <QStringList>

#include <optional>

namespace orvane {

// The custom vocabulary, in the order the terms were added.
struct DictionaryState
{
    static constexpr qsizetype kMaxTerms = 100;
    static constexpr EntryTextRule kTermRule{.maxLength = 100};

    QStringList terms{};
    bool isLoading = false;
    // The latest failure to save; once set it stays.
    std::optional<QString> error{};

    bool isAtLimit() const { return terms.size() >= kMaxTerms; }

    struct Changes
    {
        std::optional<QStringList> terms{};
        std::optional<bool> isLoading{};
        std::optional<QString> error{};
    };

    DictionaryState copyWith(const Changes &changes) const
    {
        return {changes.terms.value_or(terms), changes.isLoading.value_or(isLoading),
                changes.error ? changes.error : error};
    }

    friend bool operator==(const DictionaryState &, const DictionaryState &) = default;
};

} // namespace orvane
