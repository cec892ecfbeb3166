/*
 * Renames a database and its companions with one shared timestamp and reports in words whether the
 * moves succeeded.
 */
#include "core/storage/database_set_aside.h"

#include <QFile>

namespace orvane {

QString moveUnreadableDatabaseAside(const QString &path, Clock::WallTime now)
{
    const QString stamp = toDateTime(now).toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString aside = path + QStringLiteral(".unreadable-") + stamp;
    bool moved = QFile::rename(path, aside);
    for (const auto *suffix : {"-wal", "-shm"}) {
        const QString sibling = path + QLatin1String(suffix);
        // The rename stands before `&& moved`, so it is tried even after an earlier failure; an
        // absent companion is no failure.
        if (QFile::exists(sibling))
            moved = QFile::rename(sibling, aside + QLatin1String(suffix)) && moved;
    }
    return moved ? QStringLiteral("moved it to ") + aside : QStringLiteral("could not move it");
}

} // namespace orvane
