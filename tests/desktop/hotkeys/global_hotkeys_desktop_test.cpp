// System-wide hotkeys on a real X server: xdotool plays the user's hands on the keyboard, the grabs are
// the runner's, and the gestures go through the app's hotkey services to a recording session.
#include "platform/linux/hid_usage_keycodes.h"
#include "platform/linux/x11_global_hotkeys.h"

#include "core/channels/binary_messenger.h"
#include "core/utils/qt_one_shot_timer.h"
#include "fakes/recording_session_controls.h"
#include "main/desktop_services.h"
#include "services/hotkey/hotkey_notifier.h"
#include "services/tray/tray_providers.h"
#include "support/await_task.h"
#include "support/event_loop.h"
#include "support/recording_logger.h"
#include "unit/services/tray/desktop_startup_container.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace std::chrono_literals;

// The usage is the HID keyboard page 0x07 followed by the key: letters start at 0x04 for A, so V
// is 0x19 and X is 0x1B. `meta` is the Super key.
const HotkeyCombo kSuperShiftV{.usbHidUsage = 0x70019, .shift = true, .meta = true};
const HotkeyCombo kSuperShiftX{.usbHidUsage = 0x7001B, .shift = true, .meta = true};

// Blocks until xdotool exits, without running this process's event loop, so callbacks for the keys
// show up only once the test spins or waits. A non-zero exit, or a program that cannot be started,
// fails the test but does not end it.
void xdotool(const QStringList &arguments)
{
    EXPECT_EQ(QProcess::execute("xdotool", arguments), 0) << arguments.join(' ').toStdString();
}

// A second X client, as another application would be.
class OtherXClient
{
public:
    OtherXClient()
        : connection_(xcb_connect(nullptr, nullptr))
        , root_(xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root)
    {
    }
    // Disconnecting also drops the client's key grabs, so a grab lasts as long as the object that
    // made it.
    ~OtherXClient() { xcb_disconnect(connection_); }

    // True when the server gave it the grab.
    bool grab(quint32 usage, quint16 modifiers)
    {
        // X keycodes are evdev codes plus 8: the X key is evdev 45, so keycode 53. The usage must
        // be one the table knows, as the optional is dereferenced unchecked.
        const auto keycode = static_cast<xcb_keycode_t>(*evdevCodeForHidUsage(usage) + 8);
        // A key grab matches its modifier mask exactly, so the same key with Num Lock or Caps Lock
        // on is a separate grab. The checked form lets the refusal be collected below instead of
        // landing in the event queue.
        const auto cookie = xcb_grab_key_checked(connection_, 0, root_, modifiers, keycode,
                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // Waits for the server's answer; null means the grab was granted.
        xcb_generic_error_t *error = xcb_request_check(connection_, cookie);
        free(error);
        return error == nullptr;
    }

    // The lock and modifier state of the keyboard right now.
    quint16 modifierState()
    {
        xcb_query_pointer_reply_t *reply
            = xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr);
        // The mask also carries pointer buttons, so callers have to pick out the bits they want. A
        // failed query reads as no modifiers at all.
        const quint16 mask = reply ? reply->mask : 0;
        free(reply);
        return mask;
    }

private:
    // Must stay ahead of `root_`, whose initialiser reads the setup data of this connection.
    xcb_connection_t *connection_;
    xcb_window_t root_;
};

// Real key grabs at the bottom, a recording fake at the top: the component takes the keys from the
// server, the service passes them on, and the notifier's detectors turn them into gestures whose
// outcome is read from `session->calls`. Tests of the bare grab use `component` directly.
class GlobalHotkeysDesktopTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11 || !x11->connection())
            GTEST_SKIP() << "needs an X display (run through scripts/with-test-env)";
        component = std::make_unique<X11GlobalHotkeys>(*x11);
        // The service gets a plain pointer and does not keep the component alive.
        hotkeys = std::make_shared<HotkeyService>(component.get());
        notifier = std::make_shared<HotkeyNotifier>(HotkeyNotifier::Dependencies{
            .hotkeys = hotkeys,
            .fnKey = std::make_shared<FnKeyService>(messengers.first),
            .session = session,
            .preferences = std::make_shared<PreferenceStore>(dir.filePath("preferences.sqlite"), log, clock),
            .logger = log,
            .makeDetector =
                [this](HotkeyGestureDetector::Callbacks callbacks) {
                    // The detector runs on the system clock and real timers, so gesture tests have
                    // to wait out real time.
                    return std::make_shared<HotkeyGestureDetector>(std::move(callbacks), clock,
                                                                   &QtOneShotTimer::create);
                },
        });
    }

    void TearDown() override
    {
        // Users go before what they use: the notifier, then the service, then the component behind
        // its raw pointer. After a skipped SetUp all three are empty and the resets do nothing.
        notifier.reset();
        hotkeys.reset();
        component.reset();
        test::spinFor(50ms);
    }

    // Waits past the gesture windows, so whatever the keys started has happened.
    void settle() { test::spinFor(1200ms); }

    QTemporaryDir dir;
    std::shared_ptr<test::RecordingLogger> log = std::make_shared<test::RecordingLogger>();
    std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>();
    std::pair<std::shared_ptr<BinaryMessenger>, std::shared_ptr<BinaryMessenger>> messengers
        = BinaryMessenger::createPair();
    std::shared_ptr<test::RecordingSessionControls> session
        = std::make_shared<test::RecordingSessionControls>();
    std::unique_ptr<X11GlobalHotkeys> component;
    std::shared_ptr<HotkeyService> hotkeys;
    std::shared_ptr<HotkeyNotifier> notifier;
};

// Works on the component alone, without gestures: a hold of 900 ms has to count as one press and
// one release.
TEST_F(GlobalHotkeysDesktopTest, AHeldCombinationIsOnePressAndOneReleaseWhateverIsLetGoFirst)
{
    int presses = 0;
    int releases = 0;
    const auto registration = component->registerHotkey(
        kSuperShiftV.definition(), [&] { ++presses; }, [&] { ++releases; });
    ASSERT_TRUE(registration.id) << registration.failure.toStdString();

    // Held past the server's auto-repeat delay, so repeats arrive while it is down; Super goes up first.
    xdotool({"keydown", "super+shift+v"});
    test::spinFor(900ms);
    xdotool({"keyup", "super+shift+v"});
    ASSERT_TRUE(test::waitUntil([&] { return releases == 1; }, 3s));
    // Time for a second release, or a press caused by auto-repeat, to show itself before the
    // counts are compared.
    test::spinFor(200ms);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);

    // Without its modifiers the key is the application's, not ours.
    xdotool({"key", "v"});
    test::spinFor(200ms);
    EXPECT_EQ(presses, 1);

    component->unregisterHotkey(*registration.id);
    xdotool({"key", "super+shift+v"});
    test::spinFor(200ms);
    EXPECT_EQ(presses, 1);
}

TEST_F(GlobalHotkeysDesktopTest, TheCombinationWorksWithNumLockAndCapsLockOn)
{
    // Has its own connection, so it reads the lock state from the server independently of the
    // component under test.
    OtherXClient observer;
    int presses = 0;
    ASSERT_TRUE(component
                    ->registerHotkey(
                        kSuperShiftV.definition(), [&] { ++presses; }, [] {})
                    .id);

    xdotool({"key", "Num_Lock", "Caps_Lock"});
    // Kept for later instead of asserted here: ASSERT_TRUE returns from the test, which would
    // leave both locks on for the tests that follow.
    const bool locksOn = test::waitUntil(
        [&] {
            // Both bits must be set. Lock is 2 and Mod2 is 16, so with Caps Lock alone the masked
            // value is 2, not 18, and the wait goes on.
            return (observer.modifierState() & (XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK))
                == (XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK);
        },
        2s);
    xdotool({"key", "super+shift+v"});
    // The result is dropped because the check on `presses` decides, after the locks have been
    // restored.
    test::waitUntil([&] { return presses == 1; }, 2s);
    xdotool({"key", "Num_Lock", "Caps_Lock"}); // back as they were, whatever happened above
    ASSERT_TRUE(locksOn) << "the locks did not turn on";
    EXPECT_EQ(presses, 1);
}

TEST_F(GlobalHotkeysDesktopTest, HoldToTalkStartsAfter400MsAndStopsAtRelease)
{
    test::awaitTask(notifier->registerCombo(kSuperShiftV, DictationMode::raw, false));
    ASSERT_TRUE(notifier->state().isRegistered()) << notifier->state().error.value_or("").toStdString();

    QElapsedTimer sincePress;
    // Started before xdotool is launched, so the measured time includes that launch and cannot be
    // shorter than the real hold. A start well before 400 ms would still fail the check below.
    sincePress.start();
    xdotool({"keydown", "super+shift+v"});
    ASSERT_TRUE(test::waitUntil([&] { return !session->calls.isEmpty(); }, 3s));
    EXPECT_GE(sincePress.elapsed(), 400);
    EXPECT_EQ(session->calls, QStringList{"start raw"});
    test::spinFor(600ms); // auto-repeat runs meanwhile
    xdotool({"keyup", "super+shift+v"});
    ASSERT_TRUE(test::waitUntil([&] { return session->calls.size() == 2; }, 3s));
    // Runs past the gesture windows after the release, so a third call would be caught by the
    // exact comparison.
    settle();
    EXPECT_EQ(session->calls, (QStringList{"start raw", "stop"}));
}

TEST_F(GlobalHotkeysDesktopTest, TwoQuickTapsToggleAndATapWhileRecordingStops)
{
    test::awaitTask(notifier->registerCombo(kSuperShiftV, DictationMode::aiEnhanced, false));

    // Both taps go in one xdotool run, which keeps them close enough together to count as a double
    // tap.
    xdotool({"key", "super+shift+v", "super+shift+v"});
    settle();
    EXPECT_EQ(session->calls, QStringList{"start aiEnhanced"});

    // The test sets the status itself, so that the next single tap meets a session that is already
    // recording.
    session->setStatus(AppStatus::recording);
    xdotool({"key", "super+shift+v"});
    settle();
    EXPECT_EQ(session->calls, (QStringList{"start aiEnhanced", "stop"}));
}

TEST_F(GlobalHotkeysDesktopTest, ACombinationAnotherClientHoldsFailsAndThePreviousOneStays)
{
    OtherXClient other;
    // Takes the combination without any lock bits, which leaves the Num Lock and Caps Lock
    // variants free for the component to grab first or be granted.
    ASSERT_TRUE(other.grab(kSuperShiftX.usbHidUsage, XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT));
    test::awaitTask(notifier->registerCombo(kSuperShiftV, DictationMode::raw, false));

    // Same mode as the registration above, so success would have replaced Super+Shift+V.
    test::awaitTask(notifier->registerCombo(kSuperShiftX, DictationMode::raw, false));

    EXPECT_EQ(notifier->state().error, "Failed to register hotkey Super+Shift+X for raw");
    EXPECT_EQ(notifier->state().comboFor(DictationMode::raw), kSuperShiftV);
    // Matches a whole log entry, so the two leading spaces count.
    EXPECT_TRUE(log->entries.contains("  cause: another application already uses this combination"))
        << log->entries.join('\n').toStdString();
    xdotool({"key", "super+shift+v", "super+shift+v"});
    settle();
    EXPECT_EQ(session->calls, QStringList{"start raw"}) << "the previous hotkey still works";
    // The lock variants that were grabbed before the refusal were given back.
    OtherXClient third;
    // Asks for the lock variants only, because `other` still holds the plain combination. A
    // variant the component had kept would be refused here.
    EXPECT_TRUE(third.grab(kSuperShiftX.usbHidUsage, XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_2));
    EXPECT_TRUE(
        third.grab(kSuperShiftX.usbHidUsage, XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK));
}

TEST_F(GlobalHotkeysDesktopTest, OneCombinationCannotServeTwoModes)
{
    test::awaitTask(notifier->registerCombo(kSuperShiftV, DictationMode::raw, false));
    // The X server does not refuse a client a key it has already grabbed itself, so this conflict
    // has to be found within the app; the logged cause differs from the one for a foreign grab.
    test::awaitTask(notifier->registerCombo(kSuperShiftV, DictationMode::quickNote, false));
    EXPECT_EQ(notifier->state().error, "Failed to register hotkey Super+Shift+V for quickNote");
    EXPECT_TRUE(log->entries.contains("  cause: another dictation mode already uses this combination"));
}

// The start-up duties through the providers, on a desktop with no tray host (openbox has none): the
// app goes on without a tray and the default hotkeys work.
TEST_F(GlobalHotkeysDesktopTest, WithoutATrayHostTheAppStartsWithHotkeysAndNoTray)
{
    // Shares the fixture's component, but no combination is registered by the test: the hotkey
    // used below comes from the start-up itself.
    const auto container = test::makeDesktopStartupContainer(
        dir.path(), log, session, {.messenger = messengers.first, .globalHotkeys = component.get()});

    // Guards the premise: with a tray host running, the null checks below would test something
    // else.
    EXPECT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    const auto tray = test::awaitTask(startDesktopServices(*container, {}));
    EXPECT_EQ(tray->wiring(), nullptr);
    EXPECT_EQ(container->read(trayServiceProvider), nullptr);

    xdotool({"key", "super+shift+n", "super+shift+n"});
    settle();
    EXPECT_EQ(session->calls, QStringList{"start quickNote"});
    // Has to come before TearDown destroys the component, which the container was given as a raw
    // pointer.
    container->dispose();
}

} // namespace
} // namespace orvane
