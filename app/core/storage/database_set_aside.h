#pragma once

#include "core/utils/clock.h"

#include <QString>

namespace orvane {

// Moves an SQLite file that cannot be used, with its "-wal" and "-shm" companions, to
// "<path>.unreadable-<yyyyMMdd-HHmmss>" so a fresh one can start while every byte of the old one is kept.
// Returns the words for the log line: "moved it to <new path>" or "could not move it".
QString moveUnreadableDatabaseAside(const QString &path, Clock::WallTime now);

} // namespace orvane
