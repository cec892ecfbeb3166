#pragma once

#include <QDir>
#include <QString>

namespace orvane::test {

// Where a screen test keeps the picture of one state, "<screen>-<state>.png", for a person to look at.
// The test program defines ORVANE_SCREENSHOT_DIR.
inline QString screenshotPath(const QString &name)
{
    const QDir folder(QStringLiteral(ORVANE_SCREENSHOT_DIR));
    folder.mkpath(QStringLiteral("."));
    return folder.filePath(name + QStringLiteral(".png"));
}

} // namespace orvane::test
