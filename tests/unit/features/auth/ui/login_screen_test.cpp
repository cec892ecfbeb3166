/*
 * Drives the sign-in screen with simulated mouse clicks while a scripted service decides how each
 * sign-in ends. A test prepares the rig first, then calls show(), which builds the screen and a
 * spy counting its finished signal; clicks go to buttons looked up by their text. Results of a
 * sign-in are awaited rather than expected at once, and pictures are saved along the way.
 */
#include "features/auth/ui/login_screen.h"

#include "ui/controls/app_button.h"
#include "ui/theme/app_theme.h"
#include "unit/features/onboarding/screens_rig.h"

#include "support/event_loop.h"
#include "support/screenshot_path.h"
#include "support/widget_lookup.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::findButton;
using test::findLabel;
using SignIn = fakes::ScriptedAuthService::SignIn;

// The sign-in screen over the real account state, whose service the test scripts.
class LoginScreenTest : public testing::Test
{
protected:
    LoginScreenTest() { AppTheme::apply(*qApp, *rig.logger); }

    void show()
    {
        screen = std::make_unique<LoginScreen>(rig.container());
        screen->resize(960, 680);
        screen->show();
        // The spy is new with each show(), so its count starts at 0 for the new screen.
        finished = std::make_unique<QSignalSpy>(screen.get(), &LoginScreen::finished);
    }
    AppButton *button(const QString &text) const
    {
        return qobject_cast<AppButton *>(findButton(screen.get(), text));
    }
    void click(const QString &text)
    {
        AppButton *found = button(text);
        ASSERT_NE(found, nullptr) << text.toStdString();
        QTest::mouseClick(found, Qt::LeftButton);
    }
    void picture(const QString &state)
    {
        ASSERT_TRUE(screen->grab().save(test::screenshotPath("login-" + state)));
    }

    // Declared before the screen so that it is destroyed after it: the screen is built on the
    // rig's container.
    test::ScreensRig rig{true};
    std::unique_ptr<LoginScreen> screen;
    std::unique_ptr<QSignalSpy> finished;
};

TEST_F(LoginScreenTest, OffersGoogleOnlyWhereAGoogleClientIsConfigured)
{
    for (const bool available : {true, false}) {
        SCOPED_TRACE(available ? "with Google" : "without Google");
        // Set before restart() and show(), so that the new screen is built with this value.
        rig.auth->googleAvailable = available;
        rig.restart();
        show();
        EXPECT_TRUE(findLabel(screen.get(), "Sign in to sync your settings and unlock all features"));
        EXPECT_EQ(button("Sign in with Google") != nullptr, available);
        EXPECT_EQ(findButton(screen.get(), "Sign in with Apple"), nullptr) << "not offered on Linux";
        picture(available ? "google" : "no_google");

        click("Continue without account");
        EXPECT_EQ(finished->size(), 1);
    }
}

TEST_F(LoginScreenTest, ASignInInProgressIsBusyAndCanBeCancelledIntoItsError)
{
    rig.auth->nextSignIn = SignIn::waits;
    show();
    click("Sign in with Google");

    ASSERT_TRUE(test::waitUntil([&] { return button("Sign in with Google")->isLoading(); }));
    EXPECT_FALSE(button("Continue without account")->isEnabled());
    picture("busy");
    click("Cancel");

    ASSERT_TRUE(
        test::waitUntil([&] { return findLabel(screen.get(), "Sign-in failed. Please try again."); }));
    // A cancelled sign-in ends like a failed one: the buttons work again, Cancel is gone and the
    // screen has not finished.
    EXPECT_EQ(rig.auth->cancels, 1);
    EXPECT_FALSE(button("Sign in with Google")->isLoading());
    EXPECT_TRUE(button("Sign in with Google")->isEnabled());
    EXPECT_TRUE(button("Continue without account")->isEnabled());
    EXPECT_EQ(button("Cancel"), nullptr);
    EXPECT_EQ(finished->size(), 0);
    picture("error");

    // The same screen is used again, which shows that a cancelled attempt does not block the next
    // one; the count of 1 comes from this sign-in alone.
    rig.auth->nextSignIn = SignIn::succeeds;
    click("Sign in with Google");
    ASSERT_TRUE(test::waitUntil([&] { return finished->size() == 1; }));
}

} // namespace
} // namespace orvane
