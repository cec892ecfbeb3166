#pragma once

#include "support/event_loop.h"
#include "support/recording_logger.h"
#include "ui/theme/app_theme.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane::test {

// The app's theme on this test program's application, as the app applies it at start.
inline void applyAppTheme()
{
    RecordingLogger logger;
    AppTheme::apply(*qobject_cast<QApplication *>(QCoreApplication::instance()), logger);
}

// Shows `page` and saves its picture as build/test/screenshots/<name>.
inline void saveScreenshot(QWidget &page, const QString &name)
{
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    spinFor(std::chrono::milliseconds(50));
    const QDir folder(QStringLiteral(ORVANE_SCREENSHOT_DIR));
    ASSERT_TRUE(folder.mkpath("."));
    ASSERT_TRUE(page.grab().toImage().save(folder.filePath(name)));
}

} // namespace orvane::test
