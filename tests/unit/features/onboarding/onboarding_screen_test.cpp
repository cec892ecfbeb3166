/*
 * Walks the first-start screen through its five steps by clicking its buttons and checking the
 * words, buttons and focus that result. The rig supplies the provider container and the fakes for
 * pasting and hotkeys, so a test sets what the desktop answers before it calls show(). Several
 * results arrive later than the click that causes them, so those checks wait with a limit instead
 * of looking once. The last test follows a recorded key from the widget to the desktop fake and on
 * to the stored preference.
 */
#include "features/onboarding/ui/onboarding_screen.h"

#include "core/settings/settings_registry.h"
#include "features/onboarding/ui/cross_fade_stack.h"
#include "services/hotkey/hotkey_providers.h"
#include "ui/controls/app_button.h"
#include "ui/theme/app_theme.h"
#include "unit/features/onboarding/screens_rig.h"

#include "support/await_task.h"
#include "support/event_loop.h"
#include "support/screenshot_path.h"
#include "support/widget_lookup.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::findButton;
using test::findLabel;

// The first-start flow shown in a window of the app's size, over the app's real hotkey service and
// preference file, with the desktop's side played by the rig's fakes.
class OnboardingScreenTest : public testing::Test
{
protected:
    OnboardingScreenTest()
    {
        AppTheme::apply(*qApp, *rig.logger);
        // The usual case is a desktop where pasting is already possible. A test that needs the
        // opposite changes this before show().
        rig.pasteRunner.accessibilityTrusted = true;
    }

    void show()
    {
        screen = std::make_unique<OnboardingScreen>(rig.container());
        screen->resize(960, 680);
        screen->show();
        // Without an active window no widget would have the keyboard, and the tests that ask for
        // the focus widget would get null.
        QApplication::setActiveWindow(screen.get());
    }
    void click(const QString &text)
    {
        QAbstractButton *button = findButton(screen.get(), text);
        ASSERT_NE(button, nullptr) << text.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    bool shows(const QString &text) const { return findLabel(screen.get(), text) != nullptr; }
    bool hasButton(const QString &text) const { return findButton(screen.get(), text) != nullptr; }
    void picture(const QString &state)
    {
        // During the fade two steps are drawn over each other, so the picture waits until one is
        // left.
        ASSERT_TRUE(test::waitUntil([&] { return !screen->findChild<CrossFadeStack *>()->isFading(); }));
        ASSERT_TRUE(screen->grab().save(test::screenshotPath("onboarding-" + state)));
    }

    // Declared before the screen and so destroyed after it: the container the screen was built
    // with outlives the screen.
    test::ScreensRig rig{false};
    std::unique_ptr<OnboardingScreen> screen;
};

TEST_F(OnboardingScreenTest, EachStepShowsItsWordsAndTheButtonsThatFit)
{
    struct Step
    {
        const char *picture;
        QString headline;
        QString below;
        bool back;
        bool skip;
        QString primary;
    };
    // The first step has nothing to go back to and the last has nothing to skip, so those are the
    // two rows where a button is missing.
    const Step steps[] = {
        {"welcome", "Type at the speed of thought",
         "Voice dictation that understands context, cleans up your speech, and pastes right where you need "
         "it.",
         false, true, "Next"},
        {"microphone", "Microphone Access", "Microphone access granted", true, true, "Next"},
        {"accessibility", "Accessibility Permission", "Accessibility granted", true, true, "Next"},
        {"hotkey", "Set Your Hotkey", "Hold to talk", true, true, "Next"},
        {"complete", "You're all set!",
         "Orvane runs in your menu bar. Close this window anytime — the app keeps running.", true, false,
         "Get Started"},
    };
    show();
    QSignalSpy finished(screen.get(), &OnboardingScreen::finished);
    for (const Step &step : steps) {
        SCOPED_TRACE(step.picture);
        // Waits for the lower text as well as the headline, as a permission's state may be known
        // only after the step has appeared.
        ASSERT_TRUE(test::waitUntil([&] { return shows(step.headline) && shows(step.below); }));
        EXPECT_EQ(hasButton("Back"), step.back);
        EXPECT_EQ(hasButton("Skip"), step.skip);
        EXPECT_TRUE(hasButton(step.primary));
        picture(step.picture);
        click(step.primary);
    }
    // The last click of the loop was "Get Started", and neither it nor the four before it may add
    // a second signal.
    EXPECT_EQ(finished.size(), 1);
}

TEST_F(OnboardingScreenTest, BackAndSkipMoveThroughTheFlow)
{
    show();
    QSignalSpy finished(screen.get(), &OnboardingScreen::finished);
    click("Next");
    click("Next");
    click("Back");
    // Steps count from 0: two moves forward and one back end on 1.
    EXPECT_EQ(screen->step(), 1);
    click("Back");
    EXPECT_EQ(screen->step(), 0);
    EXPECT_FALSE(hasButton("Back"));

    // Space moves on: the primary button has the keyboard.
    ASSERT_EQ(QApplication::focusWidget(), findButton(screen.get(), "Next"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(screen->step(), 1);

    // The first Skip already ends the flow, but the screen stays up and its button can be pressed
    // again. That second press must not send the signal twice.
    click("Skip");
    click("Skip");
    EXPECT_EQ(finished.size(), 1) << "finished once";
}

// Linux has neither permission to grant: the steps say what each means there. Where pasting into
// other windows is not possible (a Wayland session), the button asks and the answer 2 s later counts.
TEST_F(OnboardingScreenTest, ThePermissionStepsSayWhatEachMeansOnLinux)
{
    rig.pasteRunner.accessibilityTrusted = false;
    rig.pasteRunner.grantAccessibilityOnRequest = true;
    show();
    click("Next");
    ASSERT_TRUE(test::waitUntil([&] { return shows("Microphone access granted"); }));
    EXPECT_FALSE(hasButton("Grant Microphone Access"));
    EXPECT_TRUE(
        findLabel(screen.get(),
                  "Linux asks no permission for the microphone: Orvane records from your input device "
                  "only while you dictate. You can choose the microphone in Settings."));

    click("Next");
    ASSERT_TRUE(test::waitUntil([&] { return hasButton("Open Accessibility Settings"); }));
    EXPECT_FALSE(shows("Accessibility granted"));
    picture("accessibility-not_granted");
    click("Open Accessibility Settings");
    // The answer comes about 2 s after the request, so the wait gets a limit well above that.
    ASSERT_TRUE(test::waitUntil([&] { return shows("Accessibility granted"); }, std::chrono::seconds(5)));
    EXPECT_FALSE(hasButton("Open Accessibility Settings"));
    EXPECT_TRUE(rig.pasteRunner.methods().contains("requestAccessibilityPermission"));
}

TEST_F(OnboardingScreenTest, TheHotkeyStepRegistersTheRecordedCombinationForRawDictation)
{
    show();
    // Three moves lead past the welcome and the two permission steps to the hotkey step.
    for (int step = 0; step < 3; ++step)
        click("Next");
    ASSERT_TRUE(shows("Set Your Hotkey"));
    EXPECT_TRUE(shows("Super+Shift+V")) << "no raw dictation hotkey is assigned yet";

    click("Change");
    // Pressing Change gives the recorder the keyboard, so it can be found by focus without knowing
    // its type.
    QWidget *recorder = QApplication::focusWidget();
    ASSERT_NE(recorder, nullptr);
    // Built by hand because the recorder needs the native scan code, which QTest's key helpers do
    // not take. The same 0x7003E is expected below as the usage of the registered hotkey.
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::ControlModifier, 0x7003E, 0, 0);
    QApplication::sendEvent(recorder, &f5);
    click("Save");

    const HotkeyDefinition ctrlF5{.usbHidUsage = 0x7003E, .control = true};
    // The save is passed on asynchronously, so the wait is for the desktop fake to hold the
    // combination. The label on the step is checked after that.
    ASSERT_TRUE(test::waitUntil([&] { return rig.desktopHotkeys.isLive(ctrlF5); }));
    EXPECT_TRUE(test::waitUntil([&] { return shows("Ctrl+F5"); }));
    const auto stored = rig.container()
                            .read(preferenceStoreProvider)
                            ->getText(settings::hotkeyCombo(DictationMode::raw).key);
    // 458814 is 0x7003E in decimal, the way the number appears in the stored text.
    EXPECT_TRUE(stored && stored->contains("458814")) << stored.value_or("(none)").toStdString();
}

} // namespace
} // namespace orvane
