/*
 * Holds the notes in memory as one immutable state and pushes changes to the repository. A
 * mutation copies the list, alters the copy, publishes it with setState and then saves, either at
 * once through _persist or later through typedTextSave_. Both ways write the list found in the
 * state at that moment, so the state must be updated before the save. Errors of the repository are
 * caught by tryLogged, whose result tests true on failure, and turned into state fields.
 */
#include "features/notes/state/notes_notifier.h"

#include "core/errors/caught_error.h"

#include <algorithm>
#include <chrono>

namespace orvane {

// Loading comes last, in the body, because it needs repository_ and logger_ already set.
NotesNotifier::NotesNotifier(std::shared_ptr<const NotesRepository> repository,
                             std::shared_ptr<AppLogger> logger, std::shared_ptr<const Clock> clock,
                             std::chrono::milliseconds typingSaveDelay)
    : StateNotifier(NotesState{})
    , repository_(std::move(repository))
    , logger_(std::move(logger))
    , clock_(std::move(clock))
    , typedTextSave_(typingSaveDelay)
{
    _loadNotes();
}

void NotesNotifier::createNote()
{
    ++creationCounter_;
    const Clock::WallTime now = clock_->wallNow();
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // The id joins the creation time and the run's counter: the third note, created at
    // 1700000000000 ms, gets "1700000000000_3".
    Note note{QString::number(millis) + QLatin1Char('_') + QString::number(creationCounter_), std::nullopt,
              QString(), now, std::nullopt};
    // Copied now, since note is moved into the list on the next line.
    const QString id = note.id;
    QList<Note> notes = QList<Note>{std::move(note)} + state().notes;
    // The list is newest first, so cutting the tail drops the oldest and the new note at index 0
    // survives. With 50 notes the new one makes 51 and 1 is dropped; a loaded list of 60 becomes
    // 61 and loses 11.
    if (notes.size() > kMaxNotes) {
        const qsizetype dropped = notes.size() - kMaxNotes;
        notes.resize(kMaxNotes);
        logger_->info(QStringLiteral("Trimmed notes to %1 (deleted %2 oldest)").arg(kMaxNotes).arg(dropped));
    }
    setState(state().copyWith({.notes = std::move(notes), .activeNoteId = id}));
    _persist();
}

template<typename Update>
bool NotesNotifier::changeActiveNote(Update update)
{
    if (!state().activeNoteId)
        return false;
    // A copy of the state's list: the non-const begin() detaches it, so the published state stays
    // untouched until setState.
    QList<Note> notes = state().notes;
    const auto active = std::find_if(notes.begin(), notes.end(),
                                     [&](const Note &note) { return note.id == *state().activeNoteId; });
    // setActiveNote accepts any id, so the active id may match no note. The callers then skip
    // their save.
    if (active == notes.end())
        return false;
    *active = update(*active);
    setState(state().copyWith({.notes = std::move(notes)}));
    return true;
}

void NotesNotifier::appendToActiveNote(const QString &text)
{
    const bool changed = changeActiveNote([&](const Note &note) {
        // "a" followed by "b" becomes "a\nb"; an empty note takes the text alone, with no leading
        // line feed.
        const QString content = note.content.isEmpty() ? text : note.content + QLatin1Char('\n') + text;
        return note.copyWith(content, clock_->wallNow());
    });
    if (changed)
        _persist();
}

void NotesNotifier::updateActiveNoteContent(const QString &text)
{
    // The whole list is written when the save runs, so it stores the latest text and whatever changed
    // meanwhile.
    if (changeActiveNote([&](const Note &note) { return note.copyWith(text, clock_->wallNow()); }))
        typedTextSave_.schedule([this] { _persist(); });
}

void NotesNotifier::flushPendingSave()
{
    typedTextSave_.flush();
}

void NotesNotifier::setActiveNote(const QString &id)
{
    flushPendingSave();
    // The choice of note lives only in the state: saveNotes gets the list without the active id.
    setState(state().copyWith({.activeNoteId = id}));
}

void NotesNotifier::deleteNote(const QString &id)
{
    QList<Note> notes = state().notes;
    notes.removeIf([&](const Note &note) { return note.id == id; });
    // Deleting the active note leaves none active; no neighbour is chosen in its place. An absent
    // active id equals no string, so nothing is cleared then.
    setState(state().copyWith({.notes = std::move(notes), .clearActiveNote = state().activeNoteId == id}));
    _persist();
}

void NotesNotifier::saveNote(bool asMarkdown)
{
    const std::optional<Note> note = state().activeNote();
    if (!note || note->content.isEmpty())
        return;
    QString path;
    if (tryLogged(*logger_, QStringLiteral("Failed to save note"),
                  [&] { path = repository_->exportNote(*note, asMarkdown); })) {
        // lastSavedPath is left alone here, so a failure does not erase the path of an earlier
        // export.
        setState(state().copyWith({.failedExports = state().failedExports + 1}));
        return;
    }
    logger_->info(QStringLiteral("Note saved to: ") + path);
    setState(state().copyWith({.lastSavedPath = path}));
}

void NotesNotifier::clearLastSavedPath()
{
    setState(state().copyWith({.clearLastSavedPath = true}));
}

void NotesNotifier::_persist()
{
    // The write below already contains the typed text, so a save still waiting would only repeat
    // it.
    typedTextSave_.cancel();
    // After a success the state is touched only when there is an old error to clear, which spares
    // the listeners a pointless change on an ordinary save.
    if (const auto failure = tryLogged(*logger_, QStringLiteral("Failed to persist notes"),
                                       [&] { repository_->saveNotes(state().notes); }))
        setState(state().copyWith({.persistenceError = failure->text}));
    else if (state().persistenceError)
        setState(state().copyWith({.clearPersistenceError = true}));
}

void NotesNotifier::_loadNotes()
{
    setState(state().copyWith({.isLoading = true}));
    QList<Note> notes;
    if (tryLogged(*logger_, QStringLiteral("Failed to load notes"),
                  [&] { notes = repository_->loadNotes(); })) {
        setState(state().copyWith({.isLoading = false}));
        return;
    }
    // Stable, so notes with the same createdAt keep their stored order.
    std::stable_sort(notes.begin(), notes.end(),
                     [](const Note &a, const Note &b) { return a.createdAt > b.createdAt; });
    setState(state().copyWith({.notes = std::move(notes), .isLoading = false}));
}

} // namespace orvane
