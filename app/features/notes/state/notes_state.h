#pragma once

#include "features/notes/data/note.h"

#include <QList>

#include <optional>

namespace orvane {

// The notes, newest first, the one dictation appends to, and the outcome of the latest export and save.
struct NotesState
{
    QList<Note> notes{};
    bool isLoading = false;
    std::optional<QString> activeNoteId{};
    // The file the latest export wrote, until the notes screen has shown it.
    std::optional<QString> lastSavedPath{};
    // Why the latest save failed; cleared by the next successful save.
    std::optional<QString> persistenceError{};
    // How many exports failed in this run: each new one is announced to the user, even when it fails
    // the same way as the last.
    int failedExports = 0;

    // The first note whose id is activeNoteId; absent when there is none.
    std::optional<Note> activeNote() const
    {
        if (!activeNoteId)
            return std::nullopt;
        for (const Note &note : notes) {
            if (note.id == *activeNoteId)
                return note;
        }
        return std::nullopt;
    }

    struct Changes
    {
        std::optional<QList<Note>> notes{};
        std::optional<bool> isLoading{};
        std::optional<QString> activeNoteId{};
        std::optional<QString> lastSavedPath{};
        std::optional<QString> persistenceError{};
        std::optional<int> failedExports{};
        // Each makes its field absent whatever else is given.
        bool clearActiveNote = false;
        bool clearLastSavedPath = false;
        bool clearPersistenceError = false;
    };

    NotesState copyWith(const Changes &changes) const
    {
        const auto pick
            = [](bool clear, const std::optional<QString> &given, const std::optional<QString> &old) {
                  return clear ? std::nullopt : (given ? given : old);
              };
        return {
            changes.notes.value_or(notes),
            changes.isLoading.value_or(isLoading),
            pick(changes.clearActiveNote, changes.activeNoteId, activeNoteId),
            pick(changes.clearLastSavedPath, changes.lastSavedPath, lastSavedPath),
            pick(changes.clearPersistenceError, changes.persistenceError, persistenceError),
            changes.failedExports.value_or(failedExports),
        };
    }

    friend bool operator==(const NotesState &, const NotesState &) = default;
};

} // namespace orvane
