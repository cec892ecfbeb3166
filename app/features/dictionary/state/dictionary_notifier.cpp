/*
 * Keeps the term list in memory and mirrors it to the repository. Every edit first replaces the
 * state and then saves, because saving reads the whole list back from the state.
 */
#include "features/dictionary/state/dictionary_notifier.h"

#include "core/errors/caught_error.h"

namespace orvane {

DictionaryNotifier::DictionaryNotifier(std::shared_ptr<const DictionaryRepository> repository,
                                       std::shared_ptr<AppLogger> logger)
    : StateNotifier(DictionaryState{})
    , repository_(std::move(repository))
    , logger_(std::move(logger))
{
    _loadTerms();
}

bool DictionaryNotifier::addTerm(const QString &term)
{
    const QString cleanTerm = term.trimmed();
    // The rule's check yields a value when the term breaks it. Comparison is case-sensitive, so
    // "Qt" and "qt" can both be listed. With 99 terms one more is accepted; with 100 it is
    // refused.
    if (cleanTerm.isEmpty() || DictionaryState::kTermRule.check(cleanTerm)
        || state().terms.contains(cleanTerm) || state().isAtLimit())
        return false;
    setState(state().copyWith({.terms = state().terms + QStringList{cleanTerm}}));
    _persist();
    logger_->info(QStringLiteral("Added dictionary term: ") + cleanTerm);
    return true;
}

void DictionaryNotifier::removeTerm(const QString &term)
{
    QStringList terms = state().terms;
    // A term that is not listed changes nothing here, yet the list is still saved.
    terms.removeAll(term);
    setState(state().copyWith({.terms = std::move(terms)}));
    _persist();
    logger_->info(QStringLiteral("Removed dictionary term: ") + term);
}

void DictionaryNotifier::_persist()
{
    if (const auto failure = tryLogged(*logger_, QStringLiteral("Failed to persist dictionary"),
                                       [&] { repository_->save(state().terms); }))
        setState(state().copyWith({.error = failure->text}));
}

void DictionaryNotifier::_loadTerms()
{
    setState(state().copyWith({.isLoading = true}));
    QStringList loaded;
    // A result means the load failed: the terms stay as they were and the failure is only logged,
    // not put in the state's error.
    if (tryLogged(*logger_, QStringLiteral("Failed to load dictionary"),
                  [&] { loaded = repository_->load(); }))
        setState(state().copyWith({.isLoading = false}));
    else
        setState(state().copyWith({.terms = std::move(loaded), .isLoading = false}));
}

} // namespace orvane
