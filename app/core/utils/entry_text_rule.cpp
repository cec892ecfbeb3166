/*
 * Checks the trimmed text for length first, then for control characters, so a text with both
 * problems reports tooLong.
 */
#include "core/utils/entry_text_rule.h"

#include <algorithm>

namespace orvane {

std::optional<EntryTextRule::Problem> EntryTextRule::check(const QString &text) const
{
    const QString stored = text.trimmed();
    // Counts UTF-16 units, so a character stored as a surrogate pair takes two.
    if (stored.size() > maxLength)
        return Problem::tooLong;
    const bool badCharacter = std::any_of(stored.cbegin(), stored.cend(), [this](QChar c) {
        if (multiLine && (c == QLatin1Char('\n') || c == QLatin1Char('\t')))
            return false;
        return c.category() == QChar::Other_Control;
    });
    if (badCharacter)
        return Problem::controlCharacters;
    return std::nullopt;
}

} // namespace orvane
