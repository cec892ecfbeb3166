/*
 * Runs the hotkey notifier with real services and puts fakes at the edges, such as the system's
 * hotkeys, the Fn key runner, the clock and the session. Tests register or load combinations,
 * press them through the fake component or the runner's channel, move the manual timers and
 * compare the recorded session calls. Three things are checked side by side: the notifier's state,
 * the hotkeys live in the component and the text in the preference file. Session calls run
 * detached, so the event loop must spin before they are read.
 */
#include "fake_global_hotkey_component.h"
#include "fakes/recording_session_controls.h"
#include "services/hotkey/hotkey_combo_codec.h"
#include "services/hotkey/hotkey_notifier.h"
#include "support/manual_timers.h"
#include "test_combos.h"

#include "core/channels/channel_names.h"
#include "core/settings/settings_registry.h"
#include "support/await_task.h"
#include "support/event_loop.h"
#include "support/recording_logger.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::kSuperShiftV;

using namespace std::chrono_literals;

// This and the next are the defaults of aiEnhanced and quickNote; the one after belongs to no
// mode, so tests can register it as a new choice.
const HotkeyCombo kSuperShiftA{.usbHidUsage = 0x70004, .shift = true, .meta = true};
const HotkeyCombo kSuperShiftN{.usbHidUsage = 0x70011, .shift = true, .meta = true};
const HotkeyCombo kCtrlAltF5{.usbHidUsage = 0x7003E, .alt = true, .control = true};

// The notifier over the real hotkey and Fn key services: system hotkeys from a fake component, the Fn
// key from a fake runner on the other end of a real channel, the combinations in a real preference file.
class HotkeyNotifierTest : public testing::Test
{
protected:
    HotkeyNotifierTest()
    {
        runnerFnKey.setMethodCallHandler([this](MethodCall call) -> QCoro::Task<MethodResult> {
            runnerCalls << call.method;
            // Compared on each call, so a test can make a method fail halfway through.
            if (call.method == failingRunnerMethod)
                co_return MethodResult::error(QStringLiteral("error"), QStringLiteral("the Fn key is gone"));
            co_return MethodResult::success();
        });
    }

    // Called by the test itself rather than the fixture, so stored preferences can be in place
    // before the notifier exists.
    std::shared_ptr<HotkeyNotifier> makeNotifier()
    {
        return std::make_shared<HotkeyNotifier>(HotkeyNotifier::Dependencies{
            .hotkeys = hotkeys,
            .fnKey = fnKey,
            .session = session,
            .preferences = preferences,
            .logger = log,
            .makeDetector =
                [this](HotkeyGestureDetector::Callbacks callbacks) {
                    // Detectors run on the manual clock, so holds and taps happen only when a test
                    // moves the time.
                    return std::make_shared<HotkeyGestureDetector>(std::move(callbacks), clock,
                                                                   timers.factory());
                },
        });
    }

    void store(DictationMode mode, const QString &text)
    {
        // Writes the text as given, without the codec, so that malformed values can be stored too.
        preferences->setText(settings::hotkeyCombo(mode).key, text);
    }

    // A quick tap of a live system hotkey, then long enough for its single tap to fire.
    void doubleTap(const HotkeyCombo &combo)
    {
        // The presses lie 100 ms apart, inside the 350 ms that pair them. Waiting until two
        // seconds after the start lets the cooldown pass, so that a following call begins a new
        // gesture.
        const auto start = timers.elapsed();
        component.press(combo.definition());
        component.release(combo.definition());
        timers.advanceTo(start + 100ms);
        component.press(combo.definition());
        component.release(combo.definition());
        timers.advanceTo(start + 2s);
        test::spinFor(10ms); // the detached session calls run
    }

    // Members are built in this order and destroyed in reverse: the folder outlives the preference
    // store whose file it holds.
    QTemporaryDir dir;
    std::shared_ptr<test::RecordingLogger> log = std::make_shared<test::RecordingLogger>();
    std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
    test::ManualTimers timers{clock};
    std::shared_ptr<PreferenceStore> preferences
        = std::make_shared<PreferenceStore>(dir.filePath("preferences.sqlite"), log, clock);
    // The service below receives a plain pointer to this, so the component has to be declared
    // before it and outlive it.
    test::FakeGlobalHotkeyComponent component;
    std::shared_ptr<HotkeyService> hotkeys = std::make_shared<HotkeyService>(&component);
    std::pair<std::shared_ptr<BinaryMessenger>, std::shared_ptr<BinaryMessenger>> messengers
        = BinaryMessenger::createPair();
    std::shared_ptr<FnKeyService> fnKey = std::make_shared<FnKeyService>(messengers.first);
    // The runner's end of the pair: it answers the service's calls and also sends Fn edges to it.
    MethodChannel runnerFnKey{channel_names::kFnKey, messengers.second};
    QStringList runnerCalls;
    QString failingRunnerMethod;
    std::shared_ptr<test::RecordingSessionControls> session
        = std::make_shared<test::RecordingSessionControls>();
};

TEST_F(HotkeyNotifierTest, AFirstStartRegistersTheDefaultsAndStoresNothing)
{
    const auto notifier = makeNotifier();
    test::awaitTask(notifier->loadAndRegisterAll());

    const HotkeyState &state = notifier->state();
    EXPECT_EQ(state.comboFor(DictationMode::raw), kSuperShiftV);
    EXPECT_EQ(state.comboFor(DictationMode::aiEnhanced), kSuperShiftA);
    EXPECT_EQ(state.comboFor(DictationMode::quickNote), kSuperShiftN);
    EXPECT_EQ(state.registeredModes.size(), 3u);
    EXPECT_FALSE(state.error);
    // List order is registration order: raw, aiEnhanced, quickNote.
    EXPECT_EQ(component.liveDefinitions(),
              (QList{kSuperShiftV.definition(), kSuperShiftA.definition(), kSuperShiftN.definition()}));
    // Loading registers with persist=false, so defaults in use are not written as if the user had
    // chosen them.
    for (const DictationMode mode : kAllDictationModes)
        EXPECT_FALSE(preferences->contains(settings::hotkeyCombo(mode).key));
    EXPECT_TRUE(runnerCalls.isEmpty());
    EXPECT_EQ(log->withLevel("INFO").first(),
              "INFO HotkeyNotifier.registerCombo: Super+Shift+V for raw (persist=false, isFnKey=false)");
    EXPECT_TRUE(log->entries.contains("INFO Hotkey registered for quickNote: Super+Shift+N"));
}

TEST_F(HotkeyNotifierTest, StoredValuesWinAndUnreadableOnesFallBackToTheDefault)
{
    // Usage 458778 is 0x7001A, the W key: one readable value beside two that fail in different
    // ways, broken JSON and a boolean where text belongs.
    store(DictationMode::raw, R"({"usbHidUsage":458778,"meta":true})");
    store(DictationMode::aiEnhanced, "{not json");
    preferences->setBool(settings::hotkeyCombo(DictationMode::quickNote).key, true);
    const auto notifier = makeNotifier();
    test::awaitTask(notifier->loadAndRegisterAll());

    const HotkeyCombo superW{.usbHidUsage = 458778, .meta = true};
    EXPECT_EQ(notifier->state().comboFor(DictationMode::raw), superW);
    EXPECT_EQ(notifier->state().comboFor(DictationMode::aiEnhanced), kSuperShiftA);
    EXPECT_EQ(notifier->state().comboFor(DictationMode::quickNote), kSuperShiftN);
    const QStringList warnings = log->withLevel("WARN");
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_TRUE(warnings[0].startsWith("WARN Failed to load hotkey for aiEnhanced: "))
        << warnings[0].toStdString();
    EXPECT_TRUE(warnings[1].startsWith("WARN Failed to load hotkey for quickNote: "))
        << warnings[1].toStdString();
}

TEST_F(HotkeyNotifierTest, GesturesOfALiveHotkeyDriveTheSession)
{
    const auto notifier = makeNotifier();
    test::awaitTask(notifier->registerCombo(kCtrlAltF5, DictationMode::aiEnhanced));
    // A direct registration is stored at once, in the codec's form: 458814 is 0x7003E.
    EXPECT_EQ(preferences->getText("hotkey_combo_aiEnhanced"),
              R"({"usbHidUsage":458814,"alt":true,"shift":false,"control":true,"meta":false})");

    // Hold to talk.
    component.press(kCtrlAltF5.definition());
    // Half a second passes the 400 ms limit, so the session starts while the key is still down and
    // stops on release.
    timers.advanceTo(timers.elapsed() + 500ms);
    component.release(kCtrlAltF5.definition());
    test::spinFor(10ms);
    EXPECT_EQ(session->calls, (QStringList{"start aiEnhanced", "stop"}));

    // Double tap toggles: on while idle, off while recording.
    session->calls.clear();
    doubleTap(kCtrlAltF5);
    // The status is set by hand, as it decides whether the second double tap starts or stops.
    session->setStatus(AppStatus::recording);
    doubleTap(kCtrlAltF5);
    EXPECT_EQ(session->calls, (QStringList{"start aiEnhanced", "stop"}));

    // A single tap stops a recording and does nothing otherwise.
    session->calls.clear();
    component.press(kCtrlAltF5.definition());
    component.release(kCtrlAltF5.definition());
    // The tap fires 350 ms after the release, so it is judged while the status is still recording;
    // idle is set only afterwards.
    timers.advanceTo(timers.elapsed() + 1s);
    session->setStatus(AppStatus::idle);
    component.press(kCtrlAltF5.definition());
    component.release(kCtrlAltF5.definition());
    timers.advanceTo(timers.elapsed() + 1s);
    test::spinFor(10ms);
    EXPECT_EQ(session->calls, QStringList{"stop"});
    EXPECT_TRUE(log->entries.contains("INFO Hotkey single-tap (aiEnhanced) — stopping recording"));
}

TEST_F(HotkeyNotifierTest, ARefusedCombinationKeepsThePreviousHotkeyAndReportsTheFailure)
{
    const auto notifier = makeNotifier();
    test::awaitTask(notifier->registerCombo(kSuperShiftV, DictationMode::raw));
    component.taken << kCtrlAltF5.definition();

    test::awaitTask(notifier->registerCombo(kCtrlAltF5, DictationMode::raw));

    EXPECT_EQ(notifier->state().error, "Failed to register hotkey Ctrl+Alt+F5 for raw");
    // After the refusal the state, the component and the preferences must all still hold the old
    // combination, or the user would see one hotkey and have another.
    EXPECT_EQ(notifier->state().comboFor(DictationMode::raw), kSuperShiftV);
    EXPECT_EQ(component.liveDefinitions(), QList{kSuperShiftV.definition()});
    EXPECT_EQ(preferences->getText("hotkey_combo_raw"), HotkeyComboCodec::encode(kSuperShiftV));
    const QStringList warnings = log->withLevel("WARN");
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings[0], "WARN Hotkey registration failed for raw: Ctrl+Alt+F5");
    EXPECT_TRUE(log->entries.contains("  cause: another application already uses this combination"));

    // The restored hotkey still drives its mode, and a later success clears the error.
    doubleTap(kSuperShiftV);
    EXPECT_EQ(session->calls, QStringList{"start raw"});
    test::awaitTask(notifier->registerCombo(kSuperShiftN, DictationMode::raw));
    EXPECT_FALSE(notifier->state().error);
}

TEST_F(HotkeyNotifierTest, AComponentThatThrowsIsAFailedRegistration)
{
    const auto notifier = makeNotifier();
    component.throwOnRegister = true;
    test::awaitTask(notifier->registerCombo(kSuperShiftV, DictationMode::raw));
    // No hotkey came before, so after the failure the mode has none to go back to. The exception
    // stays inside the notifier and shows up only in its state and the log.
    EXPECT_EQ(notifier->state().error, "Failed to register hotkey Super+Shift+V for raw");
    EXPECT_FALSE(notifier->state().isRegistered());
    EXPECT_TRUE(log->entries.contains("  cause: std::runtime_error: the hotkey library crashed"));
}

TEST_F(HotkeyNotifierTest, TheFnKeyMovesBetweenModesAndLeavesTheOldOneWithoutAHotkey)
{
    store(DictationMode::raw, HotkeyComboCodec::encode(HotkeyCombo::fnKey()));
    const auto notifier = makeNotifier();
    test::awaitTask(notifier->loadAndRegisterAll());
    EXPECT_EQ(runnerCalls, QStringList{"startMonitoring"});
    // The stored Fn choice replaces raw's default, which is not registered as well.
    EXPECT_FALSE(component.isLive(kSuperShiftV.definition()));

    test::awaitTask(notifier->registerCombo(HotkeyCombo::fnKey(), DictationMode::quickNote));

    // A move stops monitoring and starts it again, so the Fn key is released before its new mode
    // takes it.
    EXPECT_EQ(runnerCalls, (QStringList{"startMonitoring", "stopMonitoring", "startMonitoring"}));
    EXPECT_EQ(notifier->state().comboFor(DictationMode::raw), std::nullopt);
    EXPECT_EQ(notifier->state().registeredModes,
              (std::set{DictationMode::aiEnhanced, DictationMode::quickNote}));
    EXPECT_FALSE(component.isLive(kSuperShiftN.definition()));
    // Only the live state loses the old mode's hotkey; its stored value still names Fn, so two
    // modes may hold Fn in the file.
    EXPECT_EQ(preferences->getText("hotkey_combo_raw"), HotkeyComboCodec::encode(HotkeyCombo::fnKey()));

    // Fn edges from the runner now drive quick notes.
    test::awaitTask(runnerFnKey.invokeMethod("fnKeyPressed"));
    timers.advanceTo(timers.elapsed() + 500ms);
    test::awaitTask(runnerFnKey.invokeMethod("fnKeyReleased"));
    test::spinFor(10ms);
    EXPECT_EQ(session->calls, (QStringList{"start quickNote", "stop"}));

    // While a hotkey recorder listens, Fn starts nothing either.
    hotkeys->suspend();
    test::awaitTask(runnerFnKey.invokeMethod("fnKeyPressed"));
    timers.advanceTo(timers.elapsed() + 500ms);
    test::awaitTask(runnerFnKey.invokeMethod("fnKeyReleased"));
    // The extra second would let a waiting tap fire, so neither gesture slips through while
    // suspended.
    timers.advanceTo(timers.elapsed() + 1s);
    test::spinFor(10ms);
    EXPECT_EQ(session->calls, (QStringList{"start quickNote", "stop"}));
    hotkeys->resume();

    // An ordinary combination for the Fn mode gives the Fn key back.
    test::awaitTask(notifier->registerCombo(kSuperShiftN, DictationMode::quickNote));
    EXPECT_EQ(runnerCalls.last(), "stopMonitoring");
    EXPECT_FALSE(fnKey->isMonitoring());
    EXPECT_TRUE(component.isLive(kSuperShiftN.definition()));
}

TEST_F(HotkeyNotifierTest, TwoStoredFnModesLeaveFnWithTheLaterOne)
{
    store(DictationMode::raw, R"({"isFnKey":true})");
    store(DictationMode::quickNote, R"({"isFnKey":true})");
    const auto notifier = makeNotifier();
    test::awaitTask(notifier->loadAndRegisterAll());

    EXPECT_EQ(notifier->state().comboFor(DictationMode::quickNote), HotkeyCombo::fnKey());
    // Modes load in the order raw, aiEnhanced, quickNote, so quickNote claims Fn last and raw is
    // left without a hotkey, not given its default.
    EXPECT_EQ(notifier->state().comboFor(DictationMode::raw), std::nullopt);
    EXPECT_EQ(notifier->state().comboFor(DictationMode::aiEnhanced), kSuperShiftA);
    EXPECT_EQ(component.liveDefinitions(), QList{kSuperShiftA.definition()});
}

TEST_F(HotkeyNotifierTest, AFailedFnStartIsReportedAsARegistrationError)
{
    failingRunnerMethod = "startMonitoring";
    const auto notifier = makeNotifier();
    test::awaitTask(notifier->registerCombo(HotkeyCombo::fnKey(), DictationMode::quickNote));

    // Unlike a refused combination, this message leaves out the key and the log entry is an error,
    // not a warning.
    EXPECT_EQ(notifier->state().error, "Failed to register hotkey for quickNote");
    EXPECT_FALSE(notifier->state().isRegistered());
    EXPECT_FALSE(fnKey->isMonitoring());
    const QStringList errors = log->withLevel("ERROR");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], "ERROR Hotkey registration error (quickNote)");
}

TEST_F(HotkeyNotifierTest, FnKeyServiceSendsOneStartAndOneStopAndReadsTheSystemSetting)
{
    test::awaitTask(fnKey->startMonitoring());
    test::awaitTask(fnKey->startMonitoring());
    test::awaitTask(fnKey->stopMonitoring());
    test::awaitTask(fnKey->stopMonitoring());
    // Four calls make two messages: a start while monitoring and a stop while stopped are not
    // sent.
    EXPECT_EQ(runnerCalls, (QStringList{"startMonitoring", "stopMonitoring"}));

    // This runner answers null to the setting's methods.
    EXPECT_EQ(test::awaitTask(fnKey->getFnKeySystemAction()), "unknown");
    EXPECT_FALSE(test::awaitTask(fnKey->setFnKeyDoNothing()));

    failingRunnerMethod = "startMonitoring";
    EXPECT_THROW(test::awaitTask(fnKey->startMonitoring()), PlatformException);
    // A refused start must not leave the service believing that it monitors.
    EXPECT_FALSE(fnKey->isMonitoring());
}

} // namespace
} // namespace orvane
