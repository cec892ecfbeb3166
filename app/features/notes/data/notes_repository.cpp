/*
 * Keeps the note list in the preference store and writes single notes out as files. Loading and
 * saving go straight to list_, which wraps the store, the codec and the migration of the legacy
 * key. An export runs in a fixed order: check the documents folder, migrate the old export folder,
 * create the new one, write the file, return its path. A step of the export that fails here throws
 * AppError with a detailed text and one shared message.
 */
#include "features/notes/data/notes_repository.h"

#include "core/errors/app_error.h"
#include "core/settings/settings_registry.h"
#include "features/notes/data/export_folder_migration.h"
#include "features/notes/data/note_codec.h"
#include "features/notes/data/note_export_format.h"

#include <QDir>
#include <QSaveFile>

namespace orvane {

namespace {

const QString kExportFailedMessage = QStringLiteral("The note could not be saved as a file.");

} // namespace

// list_ gets copies of store and logger because logger is moved into logger_ only afterwards;
// moving it earlier would leave logger_ null. The check throws away the decoded list: returning
// nothing, it can report a bad legacy text only by throwing.
NotesRepository::NotesRepository(std::shared_ptr<PreferenceStore> store, std::shared_ptr<AppLogger> logger,
                                 std::shared_ptr<const Clock> clock, QString documentsFolder)
    : list_(settings::notes, store, logger, std::move(clock), &NoteCodec::encode, &NoteCodec::decode,
            {.whenBothExist = LegacyKeyMigration::WhenBothExist::leaveBoth,
             .check = [](const QString &text) { NoteCodec::decode(text); },
             .whenCheckFails = LegacyKeyMigration::WhenCheckFails::dropLegacy})
    , logger_(std::move(logger))
    , documentsFolder_(std::move(documentsFolder))
{
}

QList<Note> NotesRepository::loadNotes() const
{
    return list_.loadOrEmpty();
}

void NotesRepository::saveNotes(const QList<Note> &notes) const
{
    list_.save(notes);
}

QString NotesRepository::exportNote(const Note &note, bool asMarkdown) const
{
    // Without this test an empty folder would give the path "/Orvane", at the root of the file
    // system.
    if (documentsFolder_.isEmpty())
        throw AppError(QStringLiteral("cannot export a note: the documents folder is unknown"),
                       kExportFailedMessage);
    const QString exportFolder = documentsFolder_ + QLatin1Char('/') + kExportFolderName;
    // Runs before mkpath, so the migration sees the folders as they were before this export
    // creates the new one. The two names differ only in case, so a case-insensitive file system
    // takes both paths for one folder.
    ExportFolderMigration(documentsFolder_ + QLatin1Char('/') + kLegacyExportFolderName, exportFolder,
                          logger_)
        ._migrateExportDirIfNeeded();
    // mkpath also returns true when the folder is already there, so repeated exports pass.
    if (!QDir().mkpath(exportFolder))
        throw AppError(QStringLiteral("cannot create the export folder ") + exportFolder,
                       kExportFailedMessage);

    const QString path = exportFolder + QLatin1Char('/') + NoteExportFormat::fileName(note, asMarkdown);
    // Written beside the target and renamed over it, so an interrupted export never leaves half a file
    // in place of an earlier one.
    QSaveFile file(path);
    // The steps short-circuit, so commit runs only after a complete write. A write of 0 bytes is
    // no error, only a negative result is. When this throws, the uncommitted QSaveFile is
    // discarded and an earlier file of that name stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(NoteExportFormat::body(note, asMarkdown)) < 0
        || !file.commit())
        throw AppError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()),
                       kExportFailedMessage);
    return path;
}

} // namespace orvane
