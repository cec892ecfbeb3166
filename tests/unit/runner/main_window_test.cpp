#include "main_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>

namespace orvane {
namespace {

TEST(MainWindowTest, CloseHidesTheWindowOnlyWhilePreventCloseIsOn)
{
    MainWindow window;
    QPointer<QLabel> view = new QLabel("root");
    window.setRootView(view);
    window.show();
    EXPECT_EQ(window.windowTitle(), "Orvane");

    window.setPreventClose(true);
    window.close();
    EXPECT_FALSE(window.isVisible());
    ASSERT_FALSE(view.isNull()); // hidden, not torn down: showing it again brings back the same view

    window.show();
    window.setPreventClose(false);
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}

} // namespace
} // namespace orvane
