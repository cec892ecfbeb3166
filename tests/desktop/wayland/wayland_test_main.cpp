// Entry point of the Wayland desktop tests. ORVANE_TEST_COMPOSITOR names the compositor they run under:
//   sway    the headless sway of scripts/with-test-env: the app's windows go through its Xwayland, or,
//           with ORVANE_TEST_QT_PLATFORM=wayland, natively on a session with no X display at all;
//   mutter, weston   a compositor that tests/desktop/wayland/with-compositor started, whose variables are
//           already set: the app's windows go through Mutter's Xwayland, and natively on Weston.
// Without one the tests run offscreen, where each skips itself.
#include "sway_session.h"

#include "main/guarded_application.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sets the platform of the app's windows for ORVANE_TEST_COMPOSITOR; false when it is not there.
bool enterCompositorSession()
{
    const QByteArray compositor = qgetenv("ORVANE_TEST_COMPOSITOR");
    if (compositor == "sway")
        return orvane::test::enterSwaySession(qgetenv("ORVANE_TEST_QT_PLATFORM") == "wayland");
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    if (compositor == "mutter") {
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else if (compositor == "weston") {
        // Weston's headless backend has no seat, and its Xwayland bridge fails on the first X11
        // clipboard without one: the app runs natively there.
        qunsetenv("DISPLAY");
        qputenv("QT_QPA_PLATFORM", "wayland");
    } else {
        return false;
    }
    qputenv("XDG_SESSION_TYPE", "wayland");
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (!enterCompositorSession()) {
        qunsetenv("WAYLAND_DISPLAY");
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    orvane::GuardedApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
