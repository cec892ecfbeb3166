#include "features/notes/data/export_folder_migration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace orvane {

namespace {

constexpr qint64 kCompareChunkBytes = 64 * 1024;

// Whether two paths name the same file or folder: same device and inode. Comparing names cannot tell,
// since a file system that ignores case answers to both spellings with one folder.
bool sameFileSystemObject(const QString &a, const QString &b)
{
    struct stat first
    {
    };
    struct stat second
    {
    };
    return ::stat(QFile::encodeName(a).constData(), &first) == 0
        && ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

bool sameContents(const QString &a, const QString &b)
{
    QFile first(a);
    QFile second(b);
    if (first.size() != second.size() || !first.open(QIODevice::ReadOnly)
        || !second.open(QIODevice::ReadOnly))
        return false;
    while (!first.atEnd()) {
        if (first.read(kCompareChunkBytes) != second.read(kCompareChunkBytes))
            return false;
    }
    return true;
}

} // namespace

ExportFolderMigration::ExportFolderMigration(QString legacyFolder, QString exportFolder,
                                             std::shared_ptr<AppLogger> logger)
    : legacyFolder_(std::move(legacyFolder))
    , exportFolder_(std::move(exportFolder))
    , logger_(std::move(logger))
{
}

void ExportFolderMigration::warn(const QString &what) const
{
    logger_->warning(QStringLiteral("Notes: stopped moving exported notes from %1 to %2: %3")
                         .arg(legacyFolder_, exportFolder_, what));
}

bool ExportFolderMigration::moveFile(const QString &name) const
{
    const QString source = legacyFolder_ + QLatin1Char('/') + name;
    const QString target = exportFolder_ + QLatin1Char('/') + name;
    if (QFileInfo::exists(target)) {
        if (sameFileSystemObject(source, target) || !sameContents(source, target))
            return true;
    } else if (!QFile::copy(source, target)) {
        warn(QStringLiteral("cannot copy ") + name);
        return false;
    }
    if (!QFile::remove(source)) {
        warn(QStringLiteral("cannot remove ") + source);
        return false;
    }
    return true;
}

void ExportFolderMigration::_migrateExportDirIfNeeded() const
{
    if (!QFileInfo(legacyFolder_).isDir())
        return;
    if (!QDir().mkpath(exportFolder_)) {
        warn(QStringLiteral("cannot create the folder"));
        return;
    }
    if (sameFileSystemObject(legacyFolder_, exportFolder_))
        return;
    const QStringList names = QDir(legacyFolder_).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (!moveFile(name))
            return;
    }
    if (QDir(legacyFolder_).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        QDir().rmdir(legacyFolder_);
}

} // namespace orvane
