/*
 * Runs the rule's check and words the problem it reports through the localized texts; only the
 * too-long message carries a number, the rule's limit.
 */
#include "ui/l10n/entry_problem_text.h"

#include "ui/l10n/app_localizations.h"

namespace orvane {

QString entryProblemText(const EntryTextRule &rule, const QString &text)
{
    const auto problem = rule.check(text);
    if (!problem)
        return {};
    switch (*problem) {
    case EntryTextRule::Problem::tooLong:
        return AppLocalizations::of().entryTooLong(static_cast<int>(rule.maxLength));
    case EntryTextRule::Problem::controlCharacters: return appText(AppText::fieldHasControlCharacters);
    }
    return {};
}

} // namespace orvane
