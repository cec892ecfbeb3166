#pragma once

#include "core/logging/app_logger.h"

#include <QString>

#include <memory>

namespace orvane {

// Older versions exported notes into "orvane" in the documents folder; they now go to "Orvane". Before each
// export the files still in the old folder are moved across, and the old folder goes once it is empty.
// Where the two names are one folder (a file system that ignores case, or a link), nothing is moved: a
// copy onto itself followed by a delete would remove every exported note. Never throws; a failure ends
// the move with a warning and the export goes on.
class ExportFolderMigration
{
public:
    ExportFolderMigration(QString legacyFolder, QString exportFolder, std::shared_ptr<AppLogger> logger);

    void _migrateExportDirIfNeeded() const;

private:
    // Moves one file unless the export folder holds a different file of that name, which would make the
    // move lose one of the two; such a file stays in the old folder.
    bool moveFile(const QString &name) const;
    void warn(const QString &what) const;

    QString legacyFolder_;
    QString exportFolder_;
    std::shared_ptr<AppLogger> logger_;
};

} // namespace orvane
