#pragma once

#include <QString>

namespace orvane {

// Whether the feed's dotted version is newer than the running one, comparing the first three pieces as
// integers (a piece that is not a plain integer counts as 0, so "1.1.0-beta" is 1.1.0); a version of
// fewer than three pieces is never newer, and pieces after the third are not compared.
bool isNewerVersion(const QString &feedVersion, const QString &runningVersion);

} // namespace orvane
