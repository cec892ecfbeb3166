#include "app_delegate.h"

#include "core/channels/channel_names.h"
#include "support/event_loop.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(AppDelegateTest, ShowPreferencesAsksTheAppToOpenItsSettings)
{
    auto [appMessenger, runnerMessenger] = BinaryMessenger::createPair();
    MethodChannel navigation(channel_names::kNavigation, appMessenger);
    QStringList calls;
    navigation.setMethodCallHandler([&calls](MethodCall call) -> QCoro::Task<MethodResult> {
        calls << call.method + " " + detail::channelValueText(call.arguments);
        co_return MethodResult::success();
    });

    AppDelegate delegate(*qApp, runnerMessenger);
    // Creating the delegate is enough to turn this off.
    EXPECT_FALSE(qApp->quitOnLastWindowClosed());
    delegate.showPreferences();
    ASSERT_TRUE(test::waitUntil([&] { return !calls.isEmpty(); }));
    EXPECT_EQ(calls, QStringList{"openSettings null"});

    // With no handler on the app's side (its main screen is gone) the call is simply dropped.
    navigation.setMethodCallHandler({});
    delegate.showPreferences();
    // Leaves time for a stray call to arrive before the count is checked.
    test::spinFor(std::chrono::milliseconds(50));
    EXPECT_EQ(calls.size(), 1);
    // qApp is shared by the whole test program, so the setting is put back.
    qApp->setQuitOnLastWindowClosed(true);
}

} // namespace
} // namespace orvane
