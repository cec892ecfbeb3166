// The clipboard client against a runner end that answers as the runner does, refuses, or is not there:
// what each call yields and what it writes to the console.
#include "core/channels/channel_names.h"
#include "core/errors/app_error.h"
#include "core/platform/platform_components_provider.h"
#include "core/providers/provider_container.h"
#include "fakes/runner/recording_paste_runner.h"
#include "services/clipboard/clipboard_service_provider.h"
#include "support/await_task.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// Each test gets a fresh messenger pair: the service talks on one end and a recording fake answers
// on the other. The service's log lines land in console, so a test can compare them word for word.
class ClipboardServiceTest : public ::testing::Test
{
protected:
    ClipboardServiceTest()
    {
        auto [app, runnerEnd] = BinaryMessenger::createPair();
        appEnd = app;
        runnerMessenger = runnerEnd;
        runner = std::make_unique<fakes::RecordingPasteRunner>(runnerEnd);
        service
            = std::make_unique<ClipboardService>(appEnd, [this](const QString &line) { console << line; });
    }

    std::shared_ptr<BinaryMessenger> appEnd;
    // Kept beside the fake so a test can drop that runner and put another handler on the same end.
    std::shared_ptr<BinaryMessenger> runnerMessenger;
    std::unique_ptr<fakes::RecordingPasteRunner> runner;
    QStringList console;
    // Declared last and so destroyed first, while the console its log callback appends to still
    // exists.
    std::unique_ptr<ClipboardService> service;
};

TEST_F(ClipboardServiceTest, PasteLeavesTheTextOnTheClipboardAndReadsTheRunnersAnswer)
{
    struct Case
    {
        const char *what;
        // An empty result stands for a null reply, which counts as a paste that did not happen.
        std::optional<bool> result;
        std::optional<QString> error;
        bool expected;
        QString line;
    };
    // The error case also carries a true result, and false is expected all the same: an error
    // reply outweighs the result.
    for (const Case &c :
         {Case{"delivered", true, {}, true, "[ClipboardService] restoreAndPaste returned: true"},
          Case{"not delivered", false, {}, false, "[ClipboardService] restoreAndPaste returned: false"},
          Case{"null", std::nullopt, {}, false, "[ClipboardService] restoreAndPaste returned: null"},
          Case{"error reply", true, QStringLiteral("PASTE"), false,
               "[ClipboardService] PlatformException during paste: paste refused"}}) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so lines from the case before would otherwise spoil the
        // exact comparison.
        console.clear();
        runner->pasteResult = c.result;
        runner->pasteError = c.error;
        EXPECT_EQ(awaitTask(service->copyAndPaste(QStringLiteral("dictated"))), c.expected);
        EXPECT_EQ(runner->pastedTexts.last(), QStringLiteral("dictated"))
            << "on the clipboard before the paste";
        EXPECT_EQ(
            console,
            (QStringList{"[ClipboardService] Calling restoreAndPaste via platform channel...", c.line}));
    }
    // The last case was a refused paste, and the text is still there for the user to paste by
    // hand.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("dictated"));
}

TEST_F(ClipboardServiceTest, WithNoRunnerPasteIsFalseAndCaptureFails)
{
    runner.reset();
    EXPECT_FALSE(awaitTask(service->copyAndPaste(QStringLiteral("x"))));
    EXPECT_TRUE(
        console.last().startsWith(QStringLiteral("[ClipboardService] Unexpected error during paste: ")));
    // Losing the runner is treated differently by the two calls: pasting turns it into false and a
    // console line, while capturing lets the exception through.
    EXPECT_THROW(awaitTask(service->captureFrontmostApp()), MissingPluginException);
}

TEST_F(ClipboardServiceTest, CaptureAndPermissionReadNullsAndErrorsAsAbsent)
{
    EXPECT_EQ(awaitTask(service->captureFrontmostApp()), QStringLiteral("Mail"));
    runner->frontmostApp.reset();
    EXPECT_EQ(awaitTask(service->captureFrontmostApp()), std::nullopt);
    // The recording runner answers the permission question with null.
    EXPECT_FALSE(awaitTask(service->hasAccessibilityPermission()));
    EXPECT_EQ(runner->methods().last(), QStringLiteral("hasAccessibilityPermission"));

    // A runner that refuses every method with an error reply.
    runner.reset();
    MethodChannel refusing(channel_names::kPaste, runnerMessenger);
    refusing.setMethodCallHandler([](MethodCall) -> QCoro::Task<MethodResult> {
        co_return MethodResult::error(QStringLiteral("BROKEN"));
    });
    // An error reply yields no app, unlike the absent runner, for which the same call throws.
    EXPECT_EQ(awaitTask(service->captureFrontmostApp()), std::nullopt);
    EXPECT_FALSE(awaitTask(service->hasAccessibilityPermission()));
    EXPECT_NO_THROW(awaitTask(service->requestAccessibilityPermission()));
}

TEST(ClipboardServiceProviderTest, TalksOverTheMessengerTheRunnerHandedIn)
{
    auto [appEnd, runnerEnd] = BinaryMessenger::createPair();
    fakes::RecordingPasteRunner runner(runnerEnd);

    // Without platform components there is no messenger to build the service on, so reading the
    // provider throws.
    ProviderContainer unwired;
    EXPECT_THROW(unwired.read(clipboardServiceProvider), AppError);

    ProviderContainer container;
    container.set(platformComponentsProvider, PlatformComponents{.messenger = appEnd});
    // "Mail" is the fake's answer, which shows that the call crossed the messenger given to the
    // container.
    EXPECT_EQ(awaitTask(container.read(clipboardServiceProvider)->captureFrontmostApp()),
              QStringLiteral("Mail"));
}

} // namespace
} // namespace orvane::test
