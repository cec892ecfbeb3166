#include "main_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QSystemTrayIcon>

namespace orvane {
namespace {

TEST(MainWindowTest, CloseTakesTheWindowAwayOnlyWhilePreventCloseIsOn)
{
    MainWindow window;
    QPointer<QLabel> view = new QLabel("root");
    window.setRootView(view);
    window.show();
    EXPECT_EQ(window.windowTitle(), "Orvane");

    window.setPreventClose(true);
    window.close();
    // Hidden where a tray can bring it back; minimised otherwise (as offscreen, which has no tray).
    if (QSystemTrayIcon::isSystemTrayAvailable())
        EXPECT_FALSE(window.isVisible());
    else
        EXPECT_TRUE(window.isMinimized());
    ASSERT_FALSE(view.isNull()); // not torn down: showing it again brings back the same view

    window.show();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized()) << "show brings back a minimised window";
    window.setPreventClose(false);
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}

} // namespace
} // namespace orvane
