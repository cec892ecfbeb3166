#include "features/hotkeys/ui/hotkey_recorder.h"

#include "core/channels/channel_names.h"
#include "core/channels/method_channel.h"
#include "core/platform/platform_components_provider.h"
#include "core/providers/core_providers.h"
#include "core/services/session_controls.h"
#include "core/utils/detach.h"
#include "fakes/fake_physical_key_map.h"
#include "fakes/recording_session_controls.h"
#include "services/hotkey/hotkey_providers.h"
#include "ui/controls/app_dialog.h"
#include "ui/theme/app_theme.h"
#include "unit/services/hotkey/fake_global_hotkey_component.h"

#include "support/await_task.h"
#include "support/event_loop.h"
#include "support/recording_logger.h"
#include "support/screenshot_path.h"
#include "support/widget_lookup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

namespace orvane {
namespace {

using test::findButton;
using test::findLabel;
using test::screenshotPath;

constexpr quint32 kA = 0x70004;
constexpr quint32 kB = 0x70005;
constexpr quint32 kV = 0x70019;
constexpr quint32 kF1 = 0x7003A;
constexpr quint32 kF2 = 0x7003B;
constexpr quint32 kF5 = 0x7003E;
constexpr quint32 kF12 = 0x70045;
constexpr quint32 kLeftCtrl = 0x700E0;
constexpr quint32 kLeftShift = 0x700E1;
constexpr quint32 kLeftAlt = 0x700E2;
constexpr quint32 kLeftSuper = 0x700E3;
// A key the runner has no usage for (a media key, or an event without a scan code).
constexpr quint32 kNoUsage = 0;

// One key as the user presses it: its physical key, what Qt calls it, and the modifiers held with it.
struct Key
{
    quint32 usage;
    Qt::Key key;
    Qt::KeyboardModifiers held = Qt::NoModifier;
};

const Key kSuperDown{kLeftSuper, Qt::Key_Super_L};
const Key kShiftDown{kLeftShift, Qt::Key_Shift};
const Key kCtrlDown{kLeftCtrl, Qt::Key_Control};
const Key kAltDown{kLeftAlt, Qt::Key_Alt};

// The recorder inside a page of the app's container: real hotkey and Fn key services over a fake
// desktop (its system-wide hotkeys, and the runner's end of the Fn-key channel answering what the
// system does with Fn), a real preference file in a temporary folder.
class HotkeyRecorderTest : public testing::Test
{
protected:
    HotkeyRecorderTest()
    {
        AppTheme::apply(*qApp, *logger);
        container.set(
            platformComponentsProvider,
            {.messenger = messengers.first, .globalHotkeys = &desktopHotkeys, .physicalKeys = &physicalKeys});
        runnerFnKey.setMethodCallHandler([this](MethodCall call) -> QCoro::Task<MethodResult> {
            runnerCalls << call.method;
            if (call.method == QLatin1String("getFnKeySystemAction"))
                co_return MethodResult::success(systemFnAction);
            co_return MethodResult::success(true);
        });
        test::awaitTask(container.read(hotkeyProvider)->loadAndRegisterAll());
        page.resize(520, 160);
        auto *layout = new QVBoxLayout(&page);
        layout->setContentsMargins(24, 24, 24, 24);
        recorder = new HotkeyRecorder(container, DictationMode::raw);
        layout->addWidget(recorder);
        layout->addStretch(1);
        QObject::connect(recorder, &HotkeyRecorder::comboRecorded, recorder,
                         [this](const HotkeyCombo &combo) { recorded << combo; });
        page.show();
        QApplication::setActiveWindow(&page);
    }

    void click(const QString &text)
    {
        QAbstractButton *button = findButton(&page, text);
        ASSERT_NE(button, nullptr) << text.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void send(QEvent::Type type, const Key &key, bool autoRepeat = false)
    {
        QKeyEvent event(type, key.key, key.held, key.usage, 0, 0, QString(), autoRepeat);
        QApplication::sendEvent(recorder, &event);
    }
    void press(const Key &key, bool autoRepeat = false) { send(QEvent::KeyPress, key, autoRepeat); }
    void release(const Key &key) { send(QEvent::KeyRelease, key); }
    void tap(const Key &key)
    {
        press(key);
        release(key);
    }

    bool shows(const QString &text) const { return findLabel(&page, text) != nullptr; }

    QTemporaryDir dir;
    std::shared_ptr<test::RecordingLogger> logger = std::make_shared<test::RecordingLogger>();
    test::FakeGlobalHotkeyComponent desktopHotkeys;
    fakes::FakePhysicalKeyMap physicalKeys;
    std::pair<std::shared_ptr<BinaryMessenger>, std::shared_ptr<BinaryMessenger>> messengers
        = BinaryMessenger::createPair();
    MethodChannel runnerFnKey{channel_names::kFnKey, messengers.second};
    QString systemFnAction = QStringLiteral("doNothing");
    QStringList runnerCalls;
    ProviderContainer container{{
        appDataDirProvider.overrideWithValue(std::make_shared<QString>(dir.path())),
        loggerProvider.overrideWithValue(logger),
        sessionControlsProvider.overrideWithValue(std::make_shared<test::RecordingSessionControls>()),
    }};
    QWidget page;
    // Another window of the desktop, for the user to switch to.
    QWidget otherWindow;
    HotkeyRecorder *recorder = nullptr;
    QList<HotkeyCombo> recorded;
};

TEST_F(HotkeyRecorderTest, ShowsTheModesCombinationUntilChangeIsClicked)
{
    EXPECT_TRUE(shows("Push-to-talk hotkey"));
    EXPECT_TRUE(shows("Super+Shift+V"));
    EXPECT_NE(findButton(&page, "Change"), nullptr);
    EXPECT_EQ(findButton(&page, "Save"), nullptr);
    EXPECT_EQ(findButton(&page, "Use Fn Key"), nullptr);
    ASSERT_TRUE(page.grab().save(screenshotPath("hotkey_recorder-idle")));

    click("Change");

    EXPECT_TRUE(recorder->isCapturing());
    EXPECT_TRUE(shows("Press any key or key combination..."));
    EXPECT_TRUE(shows("Press any key or combination — hold to talk, double-tap to toggle"));
    EXPECT_NE(findButton(&page, "Cancel"), nullptr);
    EXPECT_NE(findButton(&page, "Use Fn Key"), nullptr);
    EXPECT_EQ(findButton(&page, "Save"), nullptr) << "nothing captured yet";
    EXPECT_EQ(findButton(&page, "Change"), nullptr);
}

TEST_F(HotkeyRecorderTest, SaveReportsTheLastCombinationPressedOnce)
{
    const HotkeyCombo superShiftV{.usbHidUsage = kV, .shift = true, .meta = true};
    const HotkeyCombo ctrlAltShiftF5{.usbHidUsage = kF5, .alt = true, .shift = true, .control = true};
    struct Case
    {
        const char *name;
        QList<Key> presses;
        QString shown;
        HotkeyCombo reported;
    };
    const Case cases[] = {
        {"Super and Shift held, then V",
         {kSuperDown,
          {kLeftShift, Qt::Key_Shift, Qt::MetaModifier},
          {kV, Qt::Key_V, Qt::MetaModifier | Qt::ShiftModifier}},
         "Super+Shift+V",
         superShiftV},
        {"A, then B", {{kA, Qt::Key_A}, {kB, Qt::Key_B}}, "B", {.usbHidUsage = kB}},
        {"Ctrl, Alt and Shift on F5",
         {kCtrlDown,
          kAltDown,
          kShiftDown,
          {kF5, Qt::Key_F5, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier}},
         "Ctrl+Alt+Shift+F5",
         ctrlAltShiftF5},
        {"Ctrl on F2, which switches no screen",
         {kCtrlDown, {kF2, Qt::Key_F2, Qt::ControlModifier}},
         "Ctrl+F2",
         {.usbHidUsage = kF2, .control = true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        recorded.clear();
        click("Change");
        for (const Key &key : c.presses)
            press(key);
        EXPECT_TRUE(shows(c.shown));
        // Holding the last key down repeats it; nothing changes.
        press(c.presses.last(), true);
        EXPECT_TRUE(shows(c.shown));

        click("Save");

        EXPECT_EQ(recorded, QList<HotkeyCombo>{c.reported});
        EXPECT_FALSE(recorder->isCapturing());
        EXPECT_TRUE(shows("Super+Shift+V")) << "the caller decides; the mode's combination is still shown";
    }
}

TEST_F(HotkeyRecorderTest, AModifierTappedAfterACapturedCombinationKeepsIt)
{
    click("Change");
    press(kCtrlDown);
    press({kA, Qt::Key_A, Qt::ControlModifier});
    release({kA, Qt::Key_A, Qt::ControlModifier});
    release({kLeftCtrl, Qt::Key_Control, Qt::ControlModifier});
    tap(kShiftDown);
    EXPECT_TRUE(shows("Ctrl+A"));

    click("Save");
    const HotkeyCombo ctrlA{.usbHidUsage = kA, .control = true};
    EXPECT_EQ(recorded, QList<HotkeyCombo>{ctrlA});
}

TEST_F(HotkeyRecorderTest, CombinationsThatCannotWorkOnX11AreRefusedWithTheReason)
{
    const QString modifiersAlone
        = QStringLiteral("Modifier keys alone can't be a hotkey: hold them and press another key.");
    const QString screenSwitch
        = QStringLiteral("Ctrl+Alt+F1 to F12 switch screens on Linux, so they can't be a hotkey.");
    const QString unknownKey = QStringLiteral("This key can't be used as a hotkey.");
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    struct Case
    {
        const char *name;
        std::function<void()> keys;
        QString reason;
    };
    const Case cases[] = {
        {"Shift alone", [&] { tap(kShiftDown); }, modifiersAlone},
        {"Super and Shift alone",
         [&] {
             press(kSuperDown);
             press({kLeftShift, Qt::Key_Shift, Qt::MetaModifier});
             release({kLeftShift, Qt::Key_Shift, Qt::MetaModifier | Qt::ShiftModifier});
         },
         modifiersAlone},
        {"Ctrl+Alt+F1",
         [&] {
             press({kF1, Qt::Key_F1, ctrlAlt});
         },
         screenSwitch},
        {"Ctrl+Alt+F12 after a valid A",
         [&] {
             press({kA, Qt::Key_A});
             press({kF12, Qt::Key_F12, ctrlAlt});
         },
         screenSwitch},
        {"a key without a usage",
         [&] {
             press({kNoUsage, Qt::Key_VolumeMute});
         },
         unknownKey},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        click("Change");
        c.keys();

        EXPECT_TRUE(shows(c.reason));
        EXPECT_TRUE(shows("Press any key or key combination..."));
        EXPECT_EQ(findButton(&page, "Save"), nullptr);
        if (c.reason == screenSwitch) {
            ASSERT_TRUE(page.grab().save(screenshotPath("hotkey_recorder-refused")));
        }

        // The next key is judged on its own.
        press({kV, Qt::Key_V, Qt::ControlModifier});
        EXPECT_FALSE(shows(c.reason));
        EXPECT_TRUE(shows("Ctrl+V"));
        click("Cancel");
    }
    EXPECT_TRUE(recorded.isEmpty());
}

TEST_F(HotkeyRecorderTest, CancelReportsNothingAndShowsTheCurrentCombinationAgain)
{
    click("Change");
    press({kA, Qt::Key_A});
    ASSERT_TRUE(page.grab().save(screenshotPath("hotkey_recorder-capturing")));

    click("Cancel");

    EXPECT_TRUE(recorded.isEmpty());
    EXPECT_FALSE(recorder->isCapturing());
    EXPECT_TRUE(shows("Super+Shift+V"));
    EXPECT_EQ(findButton(&page, "Cancel"), nullptr);
}

TEST_F(HotkeyRecorderTest, KeysPassThroughWhileNotCapturing)
{
    int reachedParent = 0;
    class KeyCounter final : public QObject
    {
    public:
        explicit KeyCounter(int &count)
            : count_(count)
        {
        }
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress)
                ++count_;
            return false;
        }

    private:
        int &count_;
    } counter(reachedParent);
    page.installEventFilter(&counter);

    press({kA, Qt::Key_A});

    EXPECT_EQ(reachedParent, 1) << "an ignored key goes on to the parent";
    click("Change");
    press({kB, Qt::Key_B});
    EXPECT_EQ(reachedParent, 1);
}

// An X key grab takes the combination before the recorder could see it, and a live hotkey would start a
// dictation: while it listens the app's hotkeys are given back, and they return however listening ends.
TEST_F(HotkeyRecorderTest, TheAppsHotkeysAreReleasedWhileCapturingAndComeBackAfter)
{
    const QList<HotkeyDefinition> live = desktopHotkeys.liveDefinitions();
    ASSERT_EQ(live.size(), 3);
    struct Case
    {
        const char *name;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"Save",
         [&] {
             press({kA, Qt::Key_A});
             click("Save");
         }},
        {"Cancel", [&] { click("Cancel"); }},
        {"the recorder hidden", [&] { recorder->hide(); }},
        {"the recorder destroyed", [&] { delete recorder; }},
        // The user switched to another window: the capture ends as Cancel would.
        {"another window activated", [&] { QApplication::setActiveWindow(&otherWindow); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!recorder) {
            recorder = new HotkeyRecorder(container, DictationMode::raw);
            page.layout()->addWidget(recorder);
        }
        recorder->show();
        QApplication::setActiveWindow(&page);
        click("Change");
        EXPECT_TRUE(desktopHotkeys.liveDefinitions().isEmpty());
        EXPECT_TRUE(container.read(hotkeyServiceProvider)->isSuspended());

        c.end();
        QCoreApplication::processEvents();

        EXPECT_EQ(desktopHotkeys.liveDefinitions().size(), 3);
        for (const HotkeyDefinition &definition : live)
            EXPECT_TRUE(desktopHotkeys.isLive(definition));
        EXPECT_FALSE(container.read(hotkeyServiceProvider)->isSuspended());
        if (std::string(c.name) == "the recorder destroyed")
            recorder = nullptr;
    }
}

// What the caller does with a saved combination while it still listens elsewhere takes effect once
// listening ends: registered with the desktop's consent, grabbed afterwards.
TEST_F(HotkeyRecorderTest, ACombinationRegisteredOnSaveIsLiveAfterwards)
{
    const auto notifier = container.read(hotkeyProvider);
    QObject::connect(recorder, &HotkeyRecorder::comboRecorded, recorder, [&](const HotkeyCombo &combo) {
        detach(notifier->registerCombo(combo, DictationMode::raw), logger, QStringLiteral("register"));
    });
    click("Change");
    press({kF5, Qt::Key_F5, Qt::ControlModifier});
    click("Save");

    ASSERT_TRUE(
        test::waitUntil([&] { return desktopHotkeys.isLive({.usbHidUsage = kF5, .control = true}); }));
    EXPECT_FALSE(desktopHotkeys.isLive({.usbHidUsage = kV, .shift = true, .meta = true}));
    EXPECT_TRUE(shows("Ctrl+F5"));
}

TEST_F(HotkeyRecorderTest, UseFnKeyAsksToTurnTheSystemsFnActionOffOnlyWhenItHasOne)
{
    struct Case
    {
        const char *name;
        QString systemAction;
        // The dialog's button to click; empty when no dialog may appear.
        QString answer;
        QString namedInDialog;
        bool systemChanged;
    };
    const Case cases[] = {
        {"Fn does nothing", "doNothing", "", "", false},
        {"kept", "showEmojiAndSymbols", "Keep current setting", "\"Show Emoji & Symbols\"", false},
        {"changed", "startDictation", "Change to Do Nothing", "\"Start Dictation\"", true},
        {"an answer the app does not know", "unknown", "Keep current setting", "\"unknown\"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        recorded.clear();
        runnerCalls.clear();
        systemFnAction = c.systemAction;
        click("Change");
        click("Use Fn Key");

        if (!c.answer.isEmpty()) {
            const auto shownDialog = [this]() -> AppDialog * {
                for (AppDialog *dialog : recorder->findChildren<AppDialog *>()) {
                    if (dialog->isVisible())
                        return dialog;
                }
                return nullptr;
            };
            ASSERT_TRUE(test::waitUntil([&] { return shownDialog() != nullptr; }));
            AppDialog *dialog = shownDialog();
            EXPECT_TRUE(findLabel(dialog, "Fn key is in use"));
            const auto labels = dialog->findChildren<QLabel *>();
            EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const QLabel *label) {
                return label->text().contains(c.namedInDialog);
            })) << c.namedInDialog.toStdString();
            QAbstractButton *button = findButton(dialog, c.answer);
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
        }

        ASSERT_TRUE(test::waitUntil([&] { return !recorded.isEmpty(); }));
        EXPECT_EQ(recorded, QList<HotkeyCombo>{HotkeyCombo::fnKey()});
        EXPECT_EQ(runnerCalls.contains("setFnKeySystemAction"), c.systemChanged);
        EXPECT_FALSE(recorder->isCapturing());
        EXPECT_FALSE(container.read(hotkeyServiceProvider)->isSuspended());
        test::spinFor(std::chrono::milliseconds(10)); // the closed dialog goes
    }
}

} // namespace
} // namespace orvane
