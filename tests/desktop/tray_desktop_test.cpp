// The tray and the main window on a real X server with a real notification area (trayer, an XEmbed tray
// host): a host that appears after the app started, and "Show Orvane" on a minimised window.
#include "main_window.h"
#include "platform/linux/x11_window_system.h"

#include "core/channels/binary_messenger.h"
#include "fakes/recording_session_controls.h"
#include "main/desktop_services.h"
#include "services/tray/tray_providers.h"
#include "support/await_task.h"
#include "support/event_loop.h"
#include "support/recording_logger.h"
#include "unit/services/hotkey/fake_global_hotkey_component.h"
#include "unit/services/tray/desktop_startup_container.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace std::chrono_literals;

// A tray host starts within a second or two; a loaded machine gets generous room.
constexpr auto kHostDeadline = 20s;

class TrayDesktopTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11 || !x11->connection())
            GTEST_SKIP() << "needs an X display (run through scripts/with-test-env)";
        ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "a tray host was left running";
        windows = std::make_unique<X11WindowSystem>(x11->connection());
        window.setRootView(new QLabel("Orvane"));
        window.setPreventClose(true);
    }

    void TearDown() override
    {
        if (container)
            container->dispose();
        if (trayHost.state() != QProcess::NotRunning) {
            trayHost.terminate();
            trayHost.waitForFinished(5000);
            // The next test expects a desktop without a tray.
            test::waitUntil([] { return !QSystemTrayIcon::isSystemTrayAvailable(); }, kHostDeadline);
        }
    }

    void startTrayHost()
    {
        trayHost.setProcessChannelMode(QProcess::ForwardedChannels);
        trayHost.start("trayer",
                       {"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "24",
                        "--transparent", "false"});
        ASSERT_TRUE(trayHost.waitForStarted(5000));
    }

    std::shared_ptr<DesktopTray> startDesktop()
    {
        container = test::makeDesktopStartupContainer(
            dir.path(), log, session,
            {.windowManager = &window, .messenger = messengers.first, .globalHotkeys = &hotkeys});
        return test::awaitTask(startDesktopServices(*container, {}));
    }

    bool windowIsActive() const
    {
        const auto active = windows->activeWindow();
        return active && active->id == window.winId();
    }

    // Minimises the window as the user's window manager would and waits until it has. An iconify request
    // that reaches openbox while it is still busy with a tray icon just docked into a restarted tray host
    // can be dropped, so it is asked again, a bounded number of times.
    void minimiseWindowAndWait()
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            window.showMinimized();
            if (test::waitUntil([&] { return window.isMinimized() && !windowIsActive(); }, 3s))
                return;
        }
        FAIL() << "the window manager never minimised the window";
    }

    void showWindowAndWaitUntilActive()
    {
        window.show();
        window.focus();
        ASSERT_TRUE(test::waitUntil([&] { return windowIsActive(); }, 10s));
    }

    QTemporaryDir dir;
    std::shared_ptr<test::RecordingLogger> log = std::make_shared<test::RecordingLogger>();
    std::shared_ptr<test::RecordingSessionControls> session
        = std::make_shared<test::RecordingSessionControls>();
    std::pair<std::shared_ptr<BinaryMessenger>, std::shared_ptr<BinaryMessenger>> messengers
        = BinaryMessenger::createPair();
    test::FakeGlobalHotkeyComponent hotkeys;
    std::unique_ptr<X11WindowSystem> windows;
    MainWindow window;
    std::unique_ptr<ProviderContainer> container;
    QProcess trayHost;
};

TEST_F(TrayDesktopTest, ATrayHostThatAppearsAfterTheStartGetsTheTrayAndCloseHidesAgain)
{
    showWindowAndWaitUntilActive();
    const auto tray = startDesktop();
    ASSERT_EQ(tray->wiring(), nullptr);

    // No tray to come back from: the close button minimises.
    window.close();
    EXPECT_TRUE(test::waitUntil([&] { return window.isMinimized(); }, 5s));
    EXPECT_TRUE(window.isVisible());
    showWindowAndWaitUntilActive();

    startTrayHost();
    ASSERT_TRUE(test::waitUntil([&] { return tray->wiring() != nullptr; }, kHostDeadline))
        << "the tray was never set up";
    EXPECT_NE(container->read(trayServiceProvider), nullptr);
    EXPECT_TRUE(log->entries.contains("INFO Tray: a notification area appeared; the tray is set up"));

    // Now the tray brings the window back, so closing hides it.
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    container->read(trayServiceProvider)->onTrayMenuItemClick("show_window");
    EXPECT_TRUE(test::waitUntil([&] { return window.isVisible() && windowIsActive(); }, 10s));
}

TEST_F(TrayDesktopTest, ShowOrvaneRestoresAMinimisedWindowAndActivatesIt)
{
    startTrayHost();
    ASSERT_TRUE(test::waitUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, kHostDeadline));
    showWindowAndWaitUntilActive();
    const auto tray = startDesktop();
    ASSERT_NE(tray->wiring(), nullptr);

    ASSERT_NO_FATAL_FAILURE(minimiseWindowAndWait());

    container->read(trayServiceProvider)->onTrayMenuItemClick("show_window");
    EXPECT_TRUE(test::waitUntil([&] { return !window.isMinimized() && windowIsActive(); }, 10s))
        << "minimised: " << window.isMinimized() << ", active: " << windowIsActive();
}

} // namespace
} // namespace orvane
