/*
 * Keeps the user's list of terminal window classes in the state and writes it to the repository
 * after a change. The constructor loads the list; add and remove first replace the state and then
 * call persist, which saves whatever the state holds at that moment, so this order matters. Load
 * and save both run through tryLogged, whose result holds a value just when the work failed.
 */
#include "features/settings/state/terminal_classes_notifier.h"

#include "core/errors/caught_error.h"

namespace orvane {

TerminalClassesNotifier::TerminalClassesNotifier(std::shared_ptr<const TerminalClassesRepository> repository,
                                                 std::shared_ptr<AppLogger> logger)
    : StateNotifier(TerminalClassesState{})
    , repository_(std::move(repository))
    , logger_(std::move(logger))
{
    // Filled by reference inside the guarded call; when loading fails the state is left at its
    // default, an empty list.
    QStringList loaded;
    if (!tryLogged(*logger_, QStringLiteral("Failed to load the terminal window classes"),
                   [&] { loaded = repository_->load(); }))
        setState(state().copyWith({.classes = std::move(loaded)}));
}

TerminalClassesNotifier::AddOutcome TerminalClassesNotifier::add(const QString &windowClass)
{
    const QString clean = windowClass.trimmed();
    if (clean.isEmpty())
        return AddOutcome::empty;
    // Measured after trimming: 100 characters pass, 101 are refused.
    if (clean.size() > TerminalClassesState::kMaxClassLength)
        return AddOutcome::tooLong;
    if (state().classes.contains(clean, Qt::CaseInsensitive))
        return AddOutcome::alreadyListed;
    // Tested last, so a class already in a full list is reported as alreadyListed rather than
    // full.
    if (state().isAtLimit())
        return AddOutcome::full;
    setState(state().copyWith({.classes = state().classes + QStringList{clean}}));
    persist();
    logger_->info(
        QStringLiteral("Settings: added a terminal window class (%1 listed)").arg(state().classes.size()));
    return AddOutcome::added;
}

void TerminalClassesNotifier::remove(const QString &windowClass)
{
    // Works on a copy and matches the exact stored spelling, without trimming or ignoring case.
    // With no match, neither the state nor the storage is touched.
    QStringList classes = state().classes;
    if (classes.removeAll(windowClass) == 0)
        return;
    setState(state().copyWith({.classes = std::move(classes)}));
    persist();
    logger_->info(
        QStringLiteral("Settings: removed a terminal window class (%1 listed)").arg(state().classes.size()));
}

void TerminalClassesNotifier::persist()
{
    if (const auto failure = tryLogged(*logger_, QStringLiteral("Failed to save the terminal window classes"),
                                       [&] { repository_->save(state().classes); }))
        setState(state().copyWith({.error = failure->text}));
}

} // namespace orvane
