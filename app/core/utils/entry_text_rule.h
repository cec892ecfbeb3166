#pragma once

#include <QString>

#include <optional>

namespace orvane {

// What a text the user keeps in a list (a snippet's trigger or content, a dictionary term) may hold, so a
// pasted document or stray control characters never reach the stored list, nor the recognition keywords
// and pasted text made from it.
struct EntryTextRule
{
    enum class Problem { tooLong, controlCharacters };

    qsizetype maxLength = 0;
    // Line breaks and tabs are allowed in a text that spans lines; no other control character is.
    bool multiLine = false;

    // The problem of `text` as it would be stored (trimmed), if any.
    std::optional<Problem> check(const QString &text) const;
};

} // namespace orvane
