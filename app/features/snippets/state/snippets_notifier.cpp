/*
 * Keeps the snippet list in an observable state and mirrors it to the repository. The constructor
 * loads the stored list; each edit then works on a copy, publishes it with setState, saves it
 * through _persist and logs the result. Add and update trim their input and check it before
 * anything changes, so a refused call leaves state and storage as they were.
 */
#include "features/snippets/state/snippets_notifier.h"

#include "core/errors/caught_error.h"

#include <algorithm>
#include <chrono>

namespace orvane {

namespace {

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

SnippetsNotifier::SnippetsNotifier(std::shared_ptr<const SnippetsRepository> repository,
                                   std::shared_ptr<AppLogger> logger, std::shared_ptr<const Clock> clock)
    : StateNotifier(SnippetsState{})
    , repository_(std::move(repository))
    , logger_(std::move(logger))
    , clock_(std::move(clock))
{
    _loadSnippets();
}

bool SnippetsNotifier::triggerTaken(const QString &trigger, const QString &exceptId) const
{
    // An update passes its own id as exceptId, so a snippet may keep its trigger or change only
    // its case. An add passes an empty id.
    return std::any_of(state().snippets.cbegin(), state().snippets.cend(), [&](const Snippet &snippet) {
        return snippet.id != exceptId && snippet.trigger.compare(trigger, Qt::CaseInsensitive) == 0;
    });
}

bool SnippetsNotifier::acceptable(const QString &trigger, const QString &content)
{
    // The empty checks come first; a rule's check gives a value when the text breaks it, hence the
    // negation.
    return !trigger.isEmpty() && !content.isEmpty() && !SnippetsState::kTriggerRule.check(trigger)
        && !SnippetsState::kContentRule.check(content);
}

bool SnippetsNotifier::addSnippet(const QString &trigger, const QString &content)
{
    const QString cleanTrigger = trigger.trimmed();
    const QString cleanContent = content.trimmed();
    // With 49 snippets one more is accepted; with 50 the list is at its limit and the add is
    // refused.
    if (!acceptable(cleanTrigger, cleanContent) || state().isAtLimit()
        || triggerTaken(cleanTrigger, QString()))
        return false;

    const Clock::WallTime now = clock_->wallNow();
    // The id is the creation time in milliseconds written as a decimal number: 1500 ms after the
    // epoch gives "1500". The same instant becomes createdAt.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    QList<Snippet> snippets = state().snippets;
    snippets.append({QString::number(millis), cleanTrigger, cleanContent, now});
    // The state must be set before _persist, which saves whatever state() holds at that moment.
    setState(state().copyWith({.snippets = std::move(snippets)}));
    _persist();
    logger_->info(QStringLiteral("Added snippet: ") + quoted(cleanTrigger));
    return true;
}

bool SnippetsNotifier::updateSnippet(const QString &id, const QString &trigger, const QString &content)
{
    const QString cleanTrigger = trigger.trimmed();
    const QString cleanContent = content.trimmed();
    // There is no limit check, because an update never lengthens the list: a full list of 50 can
    // still be edited.
    if (!acceptable(cleanTrigger, cleanContent) || triggerTaken(cleanTrigger, id))
        return false;

    QList<Snippet> snippets = state().snippets;
    for (Snippet &snippet : snippets) {
        // copyWith takes the content first and the trigger second, the reverse of this method's
        // own parameters.
        if (snippet.id == id)
            snippet = snippet.copyWith(cleanContent, cleanTrigger);
    }
    setState(state().copyWith({.snippets = std::move(snippets)}));
    _persist();
    logger_->info(QStringLiteral("Updated snippet: ") + quoted(cleanTrigger));
    return true;
}

void SnippetsNotifier::removeSnippet(const QString &id)
{
    QList<Snippet> snippets = state().snippets;
    // An unknown id removes nothing, but the unchanged list is still saved.
    snippets.removeIf([&](const Snippet &snippet) { return snippet.id == id; });
    setState(state().copyWith({.snippets = std::move(snippets)}));
    _persist();
    logger_->info(QStringLiteral("Removed snippet: ") + id);
}

void SnippetsNotifier::_persist()
{
    // tryLogged gives a value only on failure, so a successful save leaves the state, including an
    // earlier error, untouched.
    if (const auto failure = tryLogged(*logger_, QStringLiteral("Failed to persist snippets"),
                                       [&] { repository_->save(state().snippets); }))
        setState(state().copyWith({.error = failure->text}));
}

void SnippetsNotifier::_loadSnippets()
{
    setState(state().copyWith({.isLoading = true}));
    QList<Snippet> loaded;
    // A failed load only ends isLoading: the list stays empty as constructed, and error is left
    // unset.
    if (tryLogged(*logger_, QStringLiteral("Failed to load snippets"), [&] { loaded = repository_->load(); }))
        setState(state().copyWith({.isLoading = false}));
    else
        setState(state().copyWith({.snippets = std::move(loaded), .isLoading = false}));
}

} // namespace orvane
