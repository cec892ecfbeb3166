#include "main/run_app.h"

#include "core/errors/uncaught_errors.h"
#include "core/platform/window_manager.h"
#include "core/providers/core_providers.h"
#include "core/utils/detach.h"

#include "support/event_loop.h"
#include "support/recording_error_reporter.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

#include <QCoroTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

namespace orvane {
namespace {

using namespace std::chrono_literals;

class FakeWindowManager final : public WindowManager
{
public:
    void setRootView(QWidget *view) override { rootView.reset(view); }
    void setPreventClose(bool prevent) override { preventClose = prevent; }
    void show() override { shown = true; }
    void focus() override { }
    void hide() override { }

    std::unique_ptr<QWidget> rootView;
    bool preventClose = false;
    bool shown = false;
};

QCoro::Task<int> failAfterAWait()
{
    co_await QCoro::sleepFor(5ms);
    throw std::runtime_error("lost connection");
}

class StartAppTest : public testing::Test
{
protected:
    void TearDown() override { UncaughtErrors::setHandler({}); }

    QTemporaryDir dataDir_;
    std::shared_ptr<test::RecordingErrorReporter> reporter_
        = std::make_shared<test::RecordingErrorReporter>();
    std::shared_ptr<test::RecordingLogger> logger_ = std::make_shared<test::RecordingLogger>();
    ProviderContainer container_{
        appDataDirProvider.overrideWithValue(std::make_shared<QString>(dataDir_.path())),
        errorReporterProvider.overrideWithValue(reporter_),
        loggerProvider.overrideWithValue(logger_),
    };
    FakeWindowManager window_;
};

TEST_F(StartAppTest, ShowsTheLoadingPageInAWindowThatHidesOnClose)
{
    startApp(container_, {.windowManager = &window_, .messenger = nullptr});

    EXPECT_TRUE(window_.preventClose);
    EXPECT_TRUE(window_.shown);
    ASSERT_TRUE(window_.rootView);
    EXPECT_NE(window_.rootView->findChild<QWidget *>("loadingPage"), nullptr);
}

TEST_F(StartAppTest, UncaughtErrorsReachTheReporterWithTheirCatchPoint)
{
    startApp(container_, {.windowManager = &window_, .messenger = nullptr});

    detach(failAfterAWait(), logger_, "refreshing the account");
    QTimer::singleShot(0, [] { throw std::logic_error("slot failed"); });
    ASSERT_TRUE(test::waitUntil([&] { return reporter_->reports.size() == 2; }));

    // Order of arrival is not the point; which error came through which catch point is.
    QMap<QString, QString> sourceOfError;
    for (const auto &report : reporter_->reports)
        sourceOfError[report.error] = report.context.value("source").toString();
    EXPECT_EQ(sourceOfError.value("std::runtime_error: lost connection"),
              UncaughtErrors::kGuardedContextSource);
    EXPECT_EQ(sourceOfError.value("std::logic_error: slot failed"), UncaughtErrors::kEventHandlerSource);
    EXPECT_EQ(logger_->withLevel("ERROR"),
              QStringList({"ERROR Background task failed: refreshing the account"}));
}

TEST(UncaughtErrorsTest, BeforeTheReporterExistsTheErrorIsPrintedWithADiagnostic)
{
    UncaughtErrors::setHandler({});
    testing::internal::CaptureStderr();
    UncaughtErrors::report(std::make_exception_ptr(std::runtime_error("too early")),
                           UncaughtErrors::kGuardedContextSource);
    const std::string printed = testing::internal::GetCapturedStderr();

    EXPECT_NE(printed.find("before the error reporter was initialised"), std::string::npos) << printed;
    EXPECT_NE(printed.find("std::runtime_error: too early"), std::string::npos) << printed;
}

} // namespace
} // namespace orvane
