#pragma once

#include "core/storage/migrated_stored_list.h"
#include "features/notes/data/note.h"

namespace orvane {

// The notes under "orvane_notes" in the preference store, and their export as files. Stateless and
// synchronous; the store's calls throw PreferenceStoreError / PreferenceTypeError when it fails.
class NotesRepository
{
public:
    static inline const QString kExportFolderName = QStringLiteral("Orvane");
    static inline const QString kLegacyExportFolderName = QStringLiteral("orvane");

    // `documentsFolder` is the user's documents folder; exports go to its "Orvane" folder.
    NotesRepository(std::shared_ptr<PreferenceStore> store, std::shared_ptr<AppLogger> logger,
                    std::shared_ptr<const Clock> clock, QString documentsFolder);

    // Migrates the legacy key, then reads the list in stored order: empty when nothing or nothing
    // readable is stored (an unreadable text is kept aside first).
    QList<Note> loadNotes() const;
    void saveNotes(const QList<Note> &notes) const;
    // Writes the note into the export folder, replacing a file of the same name, and returns the file's
    // full path. Throws AppError when the folder or the file cannot be written.
    QString exportNote(const Note &note, bool asMarkdown) const;

private:
    MigratedStoredList<Note> list_;
    std::shared_ptr<AppLogger> logger_;
    QString documentsFolder_;
};

} // namespace orvane
