/*
 * Checks the tray in layers: the service on a fake icon, the wiring that joins it to session and
 * window, the real Qt component, start-up without a tray host, and the watcher for a host that
 * comes late. The service and wiring tests go in through a fake click or a status change and read
 * the result from the lists the fakes keep, so the order of calls is part of what they check.
 * Where a click starts work that may finish later, the test spins the event loop before it reads a
 * list.
 */
#include "../hotkey/fake_global_hotkey_component.h"
#include "desktop_startup_container.h"
#include "fakes/recording_session_controls.h"
#include "main/desktop_services.h"
#include "services/tray/qt_tray_icon_component.h"
#include "services/tray/tray_host_watcher.h"
#include "services/tray/tray_providers.h"
#include "services/tray/tray_wiring.h"

#include "core/platform/window_manager.h"
#include "support/await_task.h"
#include "support/event_loop.h"
#include "support/recording_logger.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace std::chrono_literals;

// Records what the tray service does to the icon, and lets a test click like the user.
class FakeTrayIcon final : public TrayIconComponent
{
public:
    // The service hands its callbacks over here, and mouseDown and click call them directly. They
    // can therefore be used only between the service's init and its dispose.
    void setEvents(Events events) override { events_ = std::move(events); }
    void setIcon(const QString &assetPath) override { calls << "icon " + assetPath; }
    void setToolTip(const QString &text) override { calls << "tooltip " + text; }
    void setMenu(const QList<TrayMenuItem> &items) override
    {
        // Each call replaces the whole menu, so a test sees the latest one here, while calls only
        // tells that a menu was set and when.
        menu = items;
        calls << QStringLiteral("menu");
    }
    void popUpMenu() override { calls << QStringLiteral("popup"); }
    void remove() override { calls << QStringLiteral("remove"); }

    void mouseDown(TrayMouseButton button) { events_.onMouseDown(button); }
    void click(const QString &key) { events_.onMenuItemClick(key); }
    bool subscribed() const { return static_cast<bool>(events_.onMenuItemClick); }

    QStringList calls;
    QList<TrayMenuItem> menu;

private:
    Events events_;
};

class FakeWindowManager final : public WindowManager
{
public:
    void setRootView(QWidget *) override { }
    // The flag is written as a number, so setPreventClose(false) is recorded as "preventClose 0".
    void setPreventClose(bool prevent) override { calls << QStringLiteral("preventClose %1").arg(prevent); }
    void show() override { calls << QStringLiteral("show"); }
    void focus() override { calls << QStringLiteral("focus"); }
    void hide() override { calls << QStringLiteral("hide"); }

    QStringList calls;
};

// Flattens a menu so that order, keys, labels and grouping compare as one list: key "quit" with
// label "Quit" becomes "quit=Quit", and a separator becomes "---".
QStringList labelsOf(const QList<TrayMenuItem> &menu)
{
    QStringList labels;
    for (const TrayMenuItem &item : menu)
        labels << (item.kind == TrayMenuItem::Kind::separator ? QStringLiteral("---")
                                                              : item.key + '=' + item.label);
    return labels;
}

class TrayTest : public testing::Test
{
protected:
    TrayTest()
    {
        auto owned = std::make_unique<FakeTrayIcon>();
        // The plain pointer is taken before ownership moves to the service, and it stays usable
        // only as long as the service keeps the icon.
        icon = owned.get();
        tray = std::make_shared<TrayService>(std::move(owned));
    }

    std::unique_ptr<TrayWiring> wire(TrayWiring::Navigation navigation = {})
    {
        // The new-note callback writes into the window's list, so its place among show and focus
        // can be checked. Exit codes are collected instead of ending the process.
        auto wiring = std::make_unique<TrayWiring>(
            TrayWiring::Dependencies{
                .tray = tray,
                .session = session,
                .window = &window,
                .createNote = [this] { window.calls << QStringLiteral("new note"); },
                .exitApplication = [this](int code) { exitCodes << code; },
                .logger = log,
            },
            std::move(navigation));
        wiring->init();
        // Drops what init itself did to the icon, so a test sees only the calls that follow.
        icon->calls.clear();
        return wiring;
    }

    FakeTrayIcon *icon;
    std::shared_ptr<TrayService> tray;
    std::shared_ptr<test::RecordingSessionControls> session
        = std::make_shared<test::RecordingSessionControls>();
    std::shared_ptr<test::RecordingLogger> log = std::make_shared<test::RecordingLogger>();
    FakeWindowManager window;
    QList<int> exitCodes;
};

TEST_F(TrayTest, InitShowsTheIdleTrayWithTheMenuInOrder)
{
    tray->init({});
    EXPECT_EQ(icon->calls, (QStringList{"icon assets/icons/tray_idle.png", "tooltip Orvane — Idle", "menu"}));
    EXPECT_EQ(labelsOf(icon->menu),
              (QStringList{"toggle_recording=Start Recording", "quick_note=Quick Note", "---",
                           "show_window=Show Orvane", "settings=Settings", "---", "quit=Quit"}));
}

TEST_F(TrayTest, TheIconTooltipAndToggleFollowTheStatus)
{
    tray->init({});
    // Each status differs from the one before it, beginning with the idle state left by init,
    // because a repeated status is ignored. The last row is idle so that the repeat after the loop
    // is a true repeat.
    const std::tuple<AppStatus, const char *, const char *, const char *> cases[] = {
        {AppStatus::recording, "tray_recording.png", "Orvane — Recording...", "Stop Recording"},
        {AppStatus::processing, "tray_processing.png", "Orvane — Processing...", "Start Recording"},
        {AppStatus::done, "tray_idle.png", "Orvane — Done", "Start Recording"},
        {AppStatus::error, "tray_idle.png", "Orvane — Error", "Start Recording"},
        {AppStatus::idle, "tray_idle.png", "Orvane — Idle", "Start Recording"},
    };
    for (const auto &[status, iconFile, tooltip, toggle] : cases) {
        icon->calls.clear();
        tray->updateStatus(status);
        // All three calls are expected even where the picture stays the same, as from error to
        // idle, which share tray_idle.png.
        EXPECT_EQ(icon->calls,
                  (QStringList{"icon assets/icons/" + QString::fromUtf8(iconFile),
                               "tooltip " + QString::fromUtf8(tooltip), "menu"}))
            << tooltip;
        EXPECT_EQ(icon->menu.first().label, QString::fromUtf8(toggle)) << tooltip;
    }
    icon->calls.clear();
    tray->updateStatus(AppStatus::idle);
    EXPECT_TRUE(icon->calls.isEmpty()) << "the same status again changes nothing";
}

TEST_F(TrayTest, ClicksReachTheirCallbacksAndEitherButtonOpensTheMenu)
{
    QStringList ran;
    tray->init({.onToggleRecording = [&] { ran << "toggle"; },
                .onShowWindow = [&] { ran << "show"; },
                .onQuit = [&] { ran << "quit"; }});
    icon->calls.clear();
    // Six clicks leave three entries: quick_note and settings have no callback here, and bogus is
    // no key of the menu.
    for (const char *key : {"toggle_recording", "quick_note", "show_window", "settings", "quit", "bogus"})
        icon->click(QString::fromLatin1(key));
    EXPECT_EQ(ran, (QStringList{"toggle", "show", "quit"})) << "unset callbacks and unknown keys do nothing";

    icon->mouseDown(TrayMouseButton::left);
    icon->mouseDown(TrayMouseButton::right);
    EXPECT_EQ(icon->calls, (QStringList{"popup", "popup"}));

    // Disposal must give up the callbacks as well as the icon, so that a late click cannot reach
    // an owner that is gone.
    tray->dispose();
    EXPECT_EQ(icon->calls.last(), "remove");
    EXPECT_FALSE(icon->subscribed());
}

TEST_F(TrayTest, TheWiringFollowsTheSessionAndDrivesIt)
{
    const auto wiring = wire();
    // No spin follows: the tray has to change within the status change itself.
    session->setStatus(AppStatus::recording);
    EXPECT_EQ(icon->calls.first(), "icon assets/icons/tray_recording.png");
    EXPECT_EQ(icon->menu.first().label, "Stop Recording");

    icon->click("toggle_recording");
    // The toggle gets a few turns of the event loop before it is checked, while show_window below
    // must act within the click.
    test::spinFor(10ms);
    EXPECT_EQ(session->calls, QStringList{"toggle"});
    icon->click("show_window");
    EXPECT_EQ(window.calls, (QStringList{"show", "focus"}));
}

TEST_F(TrayTest, QuickNoteShowsTheNotesInANewNoteThenRecords)
{
    // Both navigation callbacks write to the window's list, which puts them in one sequence with
    // show and focus.
    const auto wiring = wire({.openNotes = [&] { window.calls << "notes screen"; },
                              .openSettings = [&] { window.calls << "settings window"; }});
    icon->click("quick_note");
    test::spinFor(10ms);
    // The window comes up first, then the notes screen, and the new note is made last, on a screen
    // that is already open.
    EXPECT_EQ(window.calls, (QStringList{"show", "focus", "notes screen", "new note"}));
    EXPECT_EQ(session->calls, QStringList{"start quickNote"});

    window.calls.clear();
    icon->click("settings");
    EXPECT_EQ(window.calls, (QStringList{"show", "focus", "settings window"}));
}

TEST_F(TrayTest, QuitStopsTheRecordingBeforeClosing)
{
    const auto wiring = wire();
    session->setStatus(AppStatus::recording);
    icon->click("quit");
    test::spinFor(10ms);
    // The session is stopped first; the window list then shows that the block on closing is lifted
    // before the window is hidden.
    EXPECT_EQ(session->calls, QStringList{"stop"});
    EXPECT_EQ(window.calls, (QStringList{"preventClose 0", "hide"}));
    EXPECT_EQ(exitCodes, QList{0});
}

TEST_F(TrayTest, AQuitWhoseStopFailsClosesNothing)
{
    const auto wiring = wire();
    session->stopFails = true;
    // quit is awaited directly because its task carries the exception out to the caller; a click
    // gives the test no task to await.
    EXPECT_THROW(test::awaitTask(wiring->quit()), std::runtime_error);
    EXPECT_TRUE(window.calls.isEmpty());
    EXPECT_TRUE(exitCodes.isEmpty());
}

TEST_F(TrayTest, EveryStatusIconShipsWithTheApplication)
{
    for (const AppStatus status : kAllAppStatuses) {
        // iconPath gives a path without the resource prefix, such as "assets/icons/tray_idle.png",
        // which becomes ":/assets/icons/tray_idle.png". QImage is null both when the resource is
        // missing and when it cannot be decoded.
        const QString resource = ":/" + TrayService::iconPath(status);
        EXPECT_FALSE(QImage(resource).isNull()) << resource.toStdString();
    }
}

// The Qt component with no tray host to show it in: its menu is still a real QMenu.
TEST(QtTrayIconComponentTest, BuildsTheMenuAndReportsClicksByKey)
{
    QtTrayIconComponent icon;
    QStringList clicked;
    icon.setEvents({.onMenuItemClick = [&](const QString &key) { clicked << key; }});
    icon.setMenu({{.key = "toggle_recording", .label = "Start Recording"},
                  TrayMenuItem::separator(),
                  {.key = "quit", .label = "Quit"}});
    icon.setIcon(TrayService::iconPath(AppStatus::idle));
    // A missing picture has to be reported by an exception, not by an empty icon.
    EXPECT_THROW(icon.setIcon("assets/icons/missing.png"), std::runtime_error);

    QMenu *menu = nullptr;
    // The menu is looked up among the application's top-level widgets. If several menus exist the
    // last one wins, so no other QMenu may be alive here.
    for (QWidget *widget : QApplication::topLevelWidgets())
        menu = qobject_cast<QMenu *>(widget) ? qobject_cast<QMenu *>(widget) : menu;
    ASSERT_NE(menu, nullptr);
    const QList<QAction *> actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), "Start Recording");
    EXPECT_TRUE(actions[1]->isSeparator());
    // Triggered from last to first, so the expected list shows that each action reports its own
    // key whatever the order.
    actions[2]->trigger();
    actions[0]->trigger();
    EXPECT_EQ(clicked, (QStringList{"quit", "toggle_recording"}));
}

// The desktop start-up duties in one call, on a desktop without a notification area (the offscreen
// platform has none): the hotkeys are registered and the app goes on without a tray.
TEST(DesktopStartupTest, WithoutATrayHostTheHotkeysStillWork)
{
    QTemporaryDir dir;
    test::FakeGlobalHotkeyComponent component;
    FakeWindowManager window;
    const auto session = std::make_shared<test::RecordingSessionControls>();
    const auto log = std::make_shared<test::RecordingLogger>();
    const auto messengers = BinaryMessenger::createPair();
    const auto container = test::makeDesktopStartupContainer(
        dir.path(), log, session,
        {.windowManager = &window, .messenger = messengers.first, .globalHotkeys = &component});

    // A precondition: with a tray host present the start-up would take the other path, and the
    // checks below would mean nothing.
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    const auto tray = test::awaitTask(startDesktopServices(*container, {}));

    // The returned object exists even without a tray; only its wiring is null.
    EXPECT_EQ(tray->wiring(), nullptr);
    EXPECT_EQ(container->read(trayServiceProvider), nullptr);
    EXPECT_EQ(component.liveDefinitions().size(), 3);
    EXPECT_TRUE(log->entries.contains("INFO Tray: the desktop has no tray; running without one"));
    container->dispose();
    EXPECT_TRUE(component.liveDefinitions().isEmpty()) << "the hotkeys go with the container";
}

// A notification area that appears later is noticed once; the watcher then stops asking.
TEST(TrayHostWatcherTest, SaysOnceThatAHostAppearedAndThenStopsAsking)
{
    using namespace std::chrono_literals;
    bool available = false;
    int asked = 0;
    // The watcher asks through this lambda, so the test decides when a host appears and counts the
    // questions.
    TrayHostWatcher watcher(
        [&] {
            ++asked;
            return available;
        },
        10ms);
    int appeared = 0;
    QObject::connect(&watcher, &TrayHostWatcher::hostAppeared, [&] { ++appeared; });

    watcher.start();
    // Two questions show that the watcher asks again after a negative answer.
    ASSERT_TRUE(test::waitUntil([&] { return asked >= 2; }, 2s));
    EXPECT_EQ(appeared, 0);
    available = true;
    ASSERT_TRUE(test::waitUntil([&] { return appeared == 1; }, 2s));
    // The count is kept once the signal has come. The 100 ms that follow span about ten intervals
    // of 10 ms, so a watcher that went on asking would raise it.
    const int askedWhenItAppeared = asked;
    test::spinFor(100ms);
    EXPECT_EQ(appeared, 1);
    EXPECT_EQ(asked, askedWhenItAppeared);
}

} // namespace
} // namespace orvane
