#pragma once

#include <QDir>
#include <QGuiApplication>
#include <QString>

namespace orvane::test {

// Where a screen test keeps the picture of one state, "<screen>-<state>.png", for a person to look at;
// "<screen>-<state>@2x.png" when the screen is drawn at twice the scale (QT_SCALE_FACTOR=2), so both
// pictures are kept side by side. The test program defines ORVANE_SCREENSHOT_DIR.
inline QString screenshotPath(const QString &name)
{
    const QDir folder(QStringLiteral(ORVANE_SCREENSHOT_DIR));
    folder.mkpath(QStringLiteral("."));
    const bool doubled = qGuiApp && qGuiApp->devicePixelRatio() > 1.0;
    return folder.filePath(name + (doubled ? QStringLiteral("@2x.png") : QStringLiteral(".png")));
}

} // namespace orvane::test
