// Entry point of the Wayland desktop tests. ORVANE_TEST_COMPOSITOR names the compositor they run under:
//   sway    the headless sway of scripts/with-test-env: the app's windows go through its Xwayland, or,
//           with ORVANE_TEST_QT_PLATFORM=wayland, natively on a session with no X display at all;
//   mutter, weston   a compositor that tests/desktop/wayland/with-compositor started, whose variables are
//           already set: the app's windows go through Mutter's Xwayland, and natively on Weston.
// Without one the tests run offscreen, where each skips itself.
#include "main/guarded_application.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void useSway()
{
    qputenv("WAYLAND_DISPLAY", qgetenv("ORVANE_TEST_SWAY_WAYLAND_DISPLAY"));
    qputenv("SWAYSOCK", qgetenv("ORVANE_TEST_SWAYSOCK"));
    qputenv("XDG_CURRENT_DESKTOP", "sway");
    if (qgetenv("ORVANE_TEST_QT_PLATFORM") == "wayland") {
        qunsetenv("DISPLAY");
        qputenv("QT_QPA_PLATFORM", "wayland");
    } else {
        qputenv("DISPLAY", qgetenv("ORVANE_TEST_SWAY_DISPLAY"));
        qputenv("XAUTHORITY", qgetenv("ORVANE_TEST_SWAY_XAUTHORITY"));
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray compositor = qgetenv("ORVANE_TEST_COMPOSITOR");
    if (compositor == "sway" && !qEnvironmentVariableIsEmpty("ORVANE_TEST_SWAY_WAYLAND_DISPLAY")) {
        useSway();
    } else if (compositor == "mutter" && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else if (compositor == "weston" && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        // Weston's headless backend has no seat, and its Xwayland bridge fails on the first X11
        // clipboard without one: the app runs natively there.
        qunsetenv("DISPLAY");
        qputenv("QT_QPA_PLATFORM", "wayland");
    } else {
        qunsetenv("WAYLAND_DISPLAY");
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("XDG_SESSION_TYPE", "wayland");
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    orvane::GuardedApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
