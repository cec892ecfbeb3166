#pragma once

#include "core/logging/app_logger.h"
#include "core/providers/state_notifier.h"
#include "core/utils/clock.h"
#include "core/utils/debounced_write.h"
#include "features/notes/data/notes_repository.h"
#include "features/notes/state/notes_state.h"

#include <chrono>
#include <memory>

namespace orvane {

// The notes screen's view model and where quick notes and failed pastes land. Every change updates the
// state first and then saves the whole list, synchronously, so a text appended right after createNote
// lands in the new note and is stored when the call returns. Typed text is the exception: it is in the
// state at once but stored only once typing pauses for `typingSaveDelay`, when another note is chosen,
// when flushPendingSave() is called (the page closing, the app ending), or with the next other change.
// A failed save is logged and shown through `persistenceError`; the change stays in memory and the next
// successful save stores it.
class NotesNotifier final : public StateNotifier<NotesState>
{
public:
    static constexpr qsizetype kMaxNotes = 50;
    // Typing faster than this stores the notes once, after the last key.
    static constexpr std::chrono::milliseconds kTypingSaveDelay{500};

    // Loads the stored notes, newest first, before returning.
    NotesNotifier(std::shared_ptr<const NotesRepository> repository, std::shared_ptr<AppLogger> logger,
                  std::shared_ptr<const Clock> clock,
                  std::chrono::milliseconds typingSaveDelay = kTypingSaveDelay);

    // A new empty note at the front, made active; beyond 50 notes the oldest are dropped (and logged).
    void createNote();
    // Appends to the active note, after a line feed unless it is empty; nothing without an active note.
    void appendToActiveNote(const QString &text);
    // The user's typing: stored once typing pauses.
    void updateActiveNoteContent(const QString &text);
    // Stores typed text not yet stored.
    void flushPendingSave();
    void setActiveNote(const QString &id);
    void deleteNote(const QString &id);
    // Exports the active note unless there is none or it is empty; the path goes to lastSavedPath, a
    // failure counts in failedExports.
    void saveNote(bool asMarkdown = false);
    void clearLastSavedPath();

private:
    // Replaces the active note by `update(note)`, in place; true when there was one to change.
    template<typename Update>
    bool changeActiveNote(Update update);
    // Saves the whole list now, which covers any typed text waiting to be stored.
    void _persist();
    void _loadNotes();

    std::shared_ptr<const NotesRepository> repository_;
    std::shared_ptr<AppLogger> logger_;
    std::shared_ptr<const Clock> clock_;
    // Numbers the notes created in this run, so two created in one millisecond get different ids.
    int creationCounter_ = 0;
    DebouncedWrite typedTextSave_;
};

} // namespace orvane
