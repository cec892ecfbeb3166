/*
 * Drives the root view through its screens and checks which one it settles on for a given stored
 * flag, backend and account state. Each test arranges a rig, builds the root over the rig's
 * container with start(), then clicks buttons found by their text or changes the account directly.
 * Every screenChanged signal is appended to a shared list, so a test can check the path taken as
 * well as the final screen. Screen changes may arrive later through the event loop, which is why
 * most checks wait.
 */
#include "main/orvane_app.h"

#include "core/settings/settings_registry.h"
#include "core/storage/preference_store.h"
#include "unit/features/onboarding/screens_rig.h"

#include "support/await_task.h"
#include "support/event_loop.h"
#include "support/widget_lookup.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using Screen = OrvaneApp::Screen;
using test::findButton;

// The root view over the app's real stores, with the account's service scripted. The main screen is a
// stand-in the test can recognise; the root view makes it at most once.
class OrvaneAppTest : public testing::Test
{
protected:
    // `withBackend` counts only when no rig exists yet. A test that needs stored settings or a
    // session makes the rig first, and start() then keeps it.
    void start(bool withBackend)
    {
        if (!rig)
            rig = std::make_unique<test::ScreensRig>(withBackend);
        // The count and the list cover one start only, so after restart() they say nothing about
        // the earlier run.
        mainScreensMade = 0;
        screens.clear();
        root = std::make_unique<OrvaneApp>(rig->container(), [this] {
            ++mainScreensMade;
            auto *page = new QLabel(QStringLiteral("The main screen"));
            page->setObjectName(QStringLiteral("mainScreen"));
            return page;
        });
        QObject::connect(root.get(), &OrvaneApp::screenChanged, root.get(),
                         [this](Screen screen) { screens << screen; });
        // A failed ASSERT leaves only start(), not the calling test.
        ASSERT_TRUE(test::waitUntil([&] { return !screens.isEmpty(); }));
    }
    void restart()
    {
        // The root goes first because it was built over the container that the rig is about to
        // restart.
        root.reset();
        rig->restart();
        // The rig is still there, so the `false` has no effect here.
        start(false);
    }
    std::shared_ptr<PreferenceStore> preferences() { return rig->container().read(preferenceStoreProvider); }
    void click(const QString &text)
    {
        QAbstractButton *button = findButton(root.get(), text);
        // Ends click() alone when the button is missing; the test itself goes on to its next line.
        ASSERT_NE(button, nullptr) << text.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    bool settlesOn(Screen screen)
    {
        // Polls the current screen, so screens passed on the way do not fail the wait.
        return test::waitUntil([&] { return root->screen() == screen; });
    }

    // Declared before `root` so that it is destroyed after it: members go in reverse order, and
    // the root uses the rig's container.
    std::unique_ptr<test::ScreensRig> rig;
    std::unique_ptr<OrvaneApp> root;
    QList<Screen> screens;
    int mainScreensMade = 0;
};

TEST_F(OrvaneAppTest, PicksTheFirstScreenFromTheStoredFlagAndTheAccount)
{
    struct Case
    {
        const char *name;
        bool withBackend;
        // Runs after the rig is made and before the root exists, so the root finds the stored
        // state from the beginning.
        std::function<void(test::ScreensRig &)> arrange;
        Screen first;
    };
    const auto completed = [](test::ScreensRig &rig) {
        rig.container().read(preferenceStoreProvider)->setValue(settings::onboardingComplete, true);
    };
    const Case cases[] = {
        {"a first start", false, [](test::ScreensRig &) {}, Screen::onboarding},
        {"a first start with an account to sign in to", true, [](test::ScreensRig &) {}, Screen::onboarding},
        {"completed, no backend: there is no account", false, completed, Screen::main},
        {"completed, signed out", true, completed, Screen::login},
        {"completed, a stored session", true,
         [&](test::ScreensRig &rig) {
             completed(rig);
             rig.auth->sessionStored = true;
         },
         Screen::main},
        {"completed by an older version", false,
         [](test::ScreensRig &rig) {
             rig.container()
                 .read(preferenceStoreProvider)
                 ->setBool(settings::legacyOnboardingCompleteKey, true);
         },
         Screen::main},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The old root must be gone before the next line destroys the rig it was built over.
        root.reset();
        rig = std::make_unique<test::ScreensRig>(c.withBackend);
        c.arrange(*rig);
        // The account restores a stored session on its own; a screen shown meanwhile may come first.
        start(c.withBackend);
        EXPECT_TRUE(settlesOn(c.first)) << "on " << static_cast<int>(root->screen());
        // Looks at the first screen announced, which settlesOn() would miss because it only sees
        // the latest one.
        EXPECT_NE(screens.first(), Screen::loading);
    }
    // These read the rig left by the last case, the one that stored the legacy flag, so that case
    // has to stay last.
    EXPECT_FALSE(preferences()->contains(settings::legacyOnboardingCompleteKey));
    EXPECT_TRUE(preferences()->value(settings::onboardingComplete));
}

TEST_F(OrvaneAppTest, FinishingTheFirstStartFlowStoresItAndARestartSkipsIt)
{
    start(false);
    ASSERT_EQ(root->screen(), Screen::onboarding);
    // Four steps forward reach the page whose button reads "Get Started" instead of "Next".
    for (int step = 0; step < 4; ++step)
        click("Next");
    click("Get Started");

    ASSERT_TRUE(settlesOn(Screen::main)) << "no backend: no sign-in screen";
    EXPECT_EQ(screens, QList<Screen>({Screen::onboarding, Screen::main}));
    EXPECT_TRUE(preferences()->value(settings::onboardingComplete));

    restart();
    EXPECT_EQ(screens, QList<Screen>({Screen::main}));
    // start() set the count back to zero, so this is the one main screen of the second run.
    EXPECT_EQ(mainScreensMade, 1);
}

TEST_F(OrvaneAppTest, SkippingWithAnAccountLeadsToSignInAndASignInMovesOn)
{
    start(true);
    click("Skip");
    ASSERT_TRUE(settlesOn(Screen::login));
    EXPECT_TRUE(preferences()->value(settings::onboardingComplete));

    // Set before the click, because the click is what starts the sign-in that uses it.
    rig->auth->nextSignIn = fakes::ScriptedAuthService::SignIn::fails;
    click("Sign in with Google");
    ASSERT_TRUE(
        test::waitUntil([&] { return test::findLabel(root.get(), "Sign-in failed. Please try again."); }));
    EXPECT_EQ(root->screen(), Screen::login) << "a failed sign-in changes nothing";

    rig->auth->nextSignIn = fakes::ScriptedAuthService::SignIn::succeeds;
    click("Sign in with Google");
    EXPECT_TRUE(settlesOn(Screen::main));
}

// Signing out (or a session that expired) on the main screen leads back to the sign-in screen; going on
// without an account from there shows the same main screen again.
TEST_F(OrvaneAppTest, LosingTheAccountOnTheMainScreenReturnsToSignIn)
{
    // Made by hand so that the flag and the session are in place before start() builds the root.
    rig = std::make_unique<test::ScreensRig>(true);
    preferences()->setValue(settings::onboardingComplete, true);
    rig->auth->sessionStored = true;
    start(true);
    ASSERT_TRUE(settlesOn(Screen::main));

    // Signs out through the notifier, not through a button, so the root has to react to the
    // account's state alone.
    test::awaitTask(rig->container().read(authNotifierProvider)->signOut());
    ASSERT_TRUE(settlesOn(Screen::login));

    click("Continue without account");
    EXPECT_TRUE(settlesOn(Screen::main));
    // The main screen was shown twice but made once, so the first widget was kept while the
    // sign-in screen was up.
    EXPECT_EQ(mainScreensMade, 1);
}

// A session restored while the first-start flow is shown leaves the flow alone; the flow then goes
// straight on to the main screen, as the user is signed in already.
TEST_F(OrvaneAppTest, TheFirstStartFlowIsNeverInterruptedByTheAccount)
{
    // The onboarding flag is left unset, so the flow is due even though a session is stored.
    rig = std::make_unique<test::ScreensRig>(true);
    rig->auth->sessionStored = true;
    start(true);
    ASSERT_TRUE(test::waitUntil([&] { return rig->container().read(authNotifierProvider)->isSignedIn(); }));
    // Gives a wrong screen change time to happen; checking at once could pass too early.
    test::spinFor(std::chrono::milliseconds(20));
    EXPECT_EQ(root->screen(), Screen::onboarding);

    click("Skip");
    EXPECT_TRUE(settlesOn(Screen::main));
    // The whole path is compared, so a sign-in screen shown briefly in between would fail.
    EXPECT_EQ(screens, QList<Screen>({Screen::onboarding, Screen::main}));
}

} // namespace
} // namespace orvane
