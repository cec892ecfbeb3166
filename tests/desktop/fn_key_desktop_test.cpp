// The Fn key monitor on a real X server: xdotool plays the user's finger on the key Xvfb's keymap
// reports as XF86WakeUp.
#include "fn_key_channel_handler.h"
#include "fn_key_monitor.h"
#include "platform/linux/x11_fn_key_source.h"

#include "core/channels/channel_names.h"
#include "support/await_task.h"
#include "support/event_loop.h"
#include "support/recording_logger.h"

#include <QGuiApplication>
#include <QProcess>
#include <QWidget>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace std::chrono_literals;

// Both ends of the Fn key channel live in this process. The test calls through `appFnKey` on one
// messenger of the pair and the handler, built over the monitor, sits on the other; key events
// come back as method calls whose names collect in `edges` in order of arrival.
class FnKeyDesktopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Null on a platform other than xcb. The skip leaves the pointers below empty and TearDown
        // still runs, so TearDown must not use them.
        const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11)
            GTEST_SKIP() << "needs an X display (run through scripts/with-test-env)";
        source = std::make_unique<X11FnKeySource>(x11);
        monitor = std::make_unique<FnKeyMonitor>(*source, log);
        handler = std::make_unique<FnKeyChannelHandler>(messengers.second, *monitor);
        appFnKey.setMethodCallHandler([this](MethodCall call) -> QCoro::Task<MethodResult> {
            edges << call.method;
            co_return MethodResult::success();
        });
    }

    void TearDown() override { test::spinFor(50ms); } // the app's last replies come back

    static void xdotool(const QStringList &arguments)
    {
        EXPECT_EQ(QProcess::execute("xdotool", arguments), 0) << arguments.join(' ').toStdString();
    }

    std::pair<std::shared_ptr<BinaryMessenger>, std::shared_ptr<BinaryMessenger>> messengers
        = BinaryMessenger::createPair();
    std::shared_ptr<test::RecordingLogger> log = std::make_shared<test::RecordingLogger>();
    // The handler refers to the monitor and the monitor to the source. Members are destroyed in
    // reverse order, so keep these three in this order.
    std::unique_ptr<X11FnKeySource> source;
    std::unique_ptr<FnKeyMonitor> monitor;
    std::unique_ptr<FnKeyChannelHandler> handler;
    MethodChannel appFnKey{channel_names::kFnKey, messengers.first};
    QStringList edges;
};

TEST_F(FnKeyDesktopTest, AHeldFnKeyGivesOnePressAndOneRelease)
{
    test::awaitTask(appFnKey.invokeMethod("startMonitoring"));
    // Compares the whole list, so a different key source or an extra log line ends the test before
    // a key is pressed.
    ASSERT_EQ(log->entries,
              QStringList{"INFO FnKeyMonitor: using a key grab on XF86WakeUp (events will be consumed)"});

    // Held past the server's auto-repeat delay, so repeats arrive while it is down.
    xdotool({"keydown", "XF86WakeUp"});
    test::spinFor(900ms);
    xdotool({"keyup", "XF86WakeUp"});
    xdotool({"key", "XF86WakeUp"});
    ASSERT_TRUE(test::waitUntil([&] { return edges.size() >= 4; }, 5s)) << edges.join(' ').toStdString();
    // The wait above ends at four edges; this pause lets a surplus one, such as a press from
    // auto-repeat, arrive and break the exact comparison.
    test::spinFor(200ms);
    EXPECT_EQ(edges, (QStringList{"fnKeyPressed", "fnKeyReleased", "fnKeyPressed", "fnKeyReleased"}));

    test::awaitTask(appFnKey.invokeMethod("stopMonitoring"));
    xdotool({"key", "XF86WakeUp"});
    // No edge is expected, so there is no condition to wait for: a fixed pause and a count still
    // at 4 show that monitoring has stopped.
    test::spinFor(300ms);
    EXPECT_EQ(edges.size(), 4);
}

TEST_F(FnKeyDesktopTest, FnIsSeenWhileOneOfOurOwnWindowsHasTheFocus)
{
    test::awaitTask(appFnKey.invokeMethod("startMonitoring"));
    QWidget ours;
    ours.setWindowTitle(QStringLiteral("Our own window"));
    ours.resize(200, 100);
    ours.show();
    ours.activateWindow();
    // A key sent before the focus arrives would not exercise the case this test is about.
    ASSERT_TRUE(test::waitUntil([&] { return ours.isActiveWindow(); }, 5s))
        << "our window never had the focus";

    xdotool({"key", "XF86WakeUp"});
    ASSERT_TRUE(test::waitUntil([&] { return edges.size() >= 2; }, 5s)) << edges.join(' ').toStdString();
    EXPECT_EQ(edges, (QStringList{"fnKeyPressed", "fnKeyReleased"}));
    test::awaitTask(appFnKey.invokeMethod("stopMonitoring"));
}

} // namespace
} // namespace orvane
