/*
 * Starts the app through startApp over fakes and follows it from the first window to a pasted
 * dictation. The fixture builds a container with overridden providers, start() hands over the
 * window, messenger and hotkeys, and tests wait on started() before they rely on the background
 * start-up. Dictation tests script the recognised words and the gateway's answer, then inspect the
 * request the gateway received. Others check the window, the hotkeys and the route of uncaught
 * errors to the reporter, whose handler is shared by the whole process and therefore cleared after
 * each fixture.
 */
#include "main/run_app.h"

#include "core/channels/binary_messenger.h"
#include "core/errors/uncaught_errors.h"
#include "core/platform/window_manager.h"
#include "core/providers/core_providers.h"
#include "core/settings/settings_registry.h"
#include "core/utils/detach.h"
#include "fakes/fake_chat_gateway.h"
#include "fakes/runner/recording_paste_runner.h"
#include "fakes/scripted_recorder_component.h"
#include "fakes/scripted_stt_service.h"
#include "features/settings/state/settings_providers.h"
#include "features/transcription/state/transcription_providers.h"
#include "main/app_bindings.h"
#include "main/app_pages_factory.h"
#include "main/app_startup.h"
#include "services/audio/audio_recorder_provider.h"
#include "services/hotkey/hotkey_providers.h"
#include "services/stt/stt_service_provider.h"
#include "unit/services/hotkey/fake_global_hotkey_component.h"

#include "support/await_task.h"
#include "support/event_loop.h"
#include "support/recording_error_reporter.h"
#include "support/recording_logger.h"
#include "support/widget_lookup.h"
#include "ui/navigation/app_page.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoroTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <iostream>

namespace orvane {
namespace {

using namespace std::chrono_literals;

// Records what the app asks of its window and does nothing else. In particular show() only sets a
// flag, so the root view stays invisible.
class FakeWindowManager final : public WindowManager
{
public:
    // Takes ownership of the view; a second call would delete the first one.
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
    // The wait makes the exception surface when the coroutine is resumed by the event loop, after
    // the call that started it has returned.
    co_await QCoro::sleepFor(5ms);
    throw std::runtime_error("lost connection");
}

// The app started as the runner starts it, over a private data folder, with the runner's end of the
// channels, its hotkeys and its window played by fakes. The window never shows the root view, so no frame
// is ever drawn. Recognition is scripted and the language model sits behind the fake gateway.
class StartAppTest : public testing::Test
{
protected:
    StartAppTest()
    {
        auto component = std::make_unique<fakes::ScriptedRecorderComponent>();
        mic_ = component.get();
        // The component now belongs to the recorder; `mic_` was taken before the move and is valid
        // only as long as the recorder keeps it.
        recorder_ = std::make_shared<AudioRecorderService>(std::move(component), logger_);
        AppConfig config;
        // Sends the cleanup requests to the fake gateway, where the tests queue answers and read
        // the bodies.
        config.llmGatewayUrl = gateway_.apiRoot();
        config.llmApiKey = QStringLiteral("llm-test-key");
        // The overrides are fixed before anything is read from the container, so the app's own
        // wiring picks up the fakes from its first read.
        container_ = std::make_unique<ProviderContainer>(withAppBindings({
            appConfigProvider.overrideWithValue(std::make_shared<AppConfig>(config)),
            appDataDirProvider.overrideWithValue(std::make_shared<QString>(dataDir_.path())),
            errorReporterProvider.overrideWithValue(reporter_),
            loggerProvider.overrideWithValue(logger_),
            sttServiceProvider.overrideWithValue(stt_),
            audioRecorderProvider.overrideWithValue(recorder_),
            // The session's pauses (the word difference on show, done before idle) pass at once.
            sessionSleepProvider.overrideWithValue(std::make_shared<SessionSleep>(
                [](std::chrono::milliseconds) -> QCoro::Task<> { co_return; })),
        }));
        startup_ = std::make_unique<AppStartup>(*container_);
    }

    ~StartAppTest() override
    {
        // The start-up runs on its own; it ends before the container goes.
        EXPECT_TRUE(test::waitUntil([&] { return started(); }));
        // The start-up is released before the container it was built over is disposed.
        startup_->release();
        container_->dispose();
        // The handler is process-wide; left in place it would outlive this fixture's container and
        // reporter.
        UncaughtErrors::setHandler({});
        // Lets work that is already queued finish while the fakes still exist.
        test::spinFor(20ms);
        // Runs after the checks above, so a start-up that never finished also prints the log.
        if (HasFailure())
            std::cerr << "app log:\n" << logger_->entries.join('\n').toStdString() << std::endl;
    }

    void start()
    {
        startApp(*container_,
                 {.windowManager = &window_, .messenger = messengers_.first, .globalHotkeys = &hotkeys_},
                 *startup_);
    }
    // Both parts are needed: three live hotkeys and at least one warm-up of the recognition
    // client. Either may come first.
    bool started() const { return hotkeys_.liveDefinitions().size() == 3 && !stt_->warmUps.isEmpty(); }

    // A fresh folder for each test, so settings stored by one are not found by the next.
    QTemporaryDir dataDir_;
    std::shared_ptr<test::RecordingErrorReporter> reporter_
        = std::make_shared<test::RecordingErrorReporter>();
    std::shared_ptr<test::RecordingLogger> logger_ = std::make_shared<test::RecordingLogger>();
    fakes::ScriptedRecorderComponent *mic_ = nullptr;
    std::shared_ptr<AudioRecorderService> recorder_;
    std::shared_ptr<fakes::ScriptedSttService> stt_ = std::make_shared<fakes::ScriptedSttService>();
    fakes::FakeChatGateway gateway_;
    // `first` is the app's end and `second` the runner's. The pair has to be declared before
    // `runner_`, which is built from its second end.
    std::pair<std::shared_ptr<BinaryMessenger>, std::shared_ptr<BinaryMessenger>> messengers_
        = BinaryMessenger::createPair();
    fakes::RecordingPasteRunner runner_{messengers_.second};
    test::FakeGlobalHotkeyComponent hotkeys_;
    FakeWindowManager window_;
    // Declared after the fakes and before `startup_`, so the start-up is destroyed first, then the
    // container, then the fakes they use.
    std::unique_ptr<ProviderContainer> container_;
    std::unique_ptr<AppStartup> startup_;
};

TEST_F(StartAppTest, ShowsTheLoadingPageInAWindowThatHidesOnClose)
{
    start();

    EXPECT_TRUE(window_.preventClose);
    EXPECT_TRUE(window_.shown);
    ASSERT_TRUE(window_.rootView);
    // No wait comes before this: the loading page has to be in the view as soon as startApp
    // returns.
    EXPECT_NE(window_.rootView->findChild<QWidget *>("loadingPage"), nullptr);
}

// A window that is never drawn (started hidden, on another workspace, mapped late by the window manager)
// still leaves the app with its hotkeys and a warm recognition client.
TEST_F(StartAppTest, TheHotkeysAndTheWarmUpDoNotWaitForTheWindowToBeDrawn)
{
    start();

    ASSERT_TRUE(test::waitUntil([&] { return started(); }));
    // The fake window never shows the view, so passing the wait above proves that start-up did not
    // depend on it.
    EXPECT_FALSE(window_.rootView->isVisible());
    const auto &combos = container_->read(hotkeyProvider)->state().combos;
    EXPECT_EQ(combos.size(), 3u);
    EXPECT_TRUE(runner_.methods().isEmpty()) << "nothing that needs the screen ran";
}

// The stored language, switches and instructions are in force from the first dictation on, and from
// the warm connection opened at start.
TEST_F(StartAppTest, StoredSettingsAreInForceForTheFirstDictation)
{
    // Written before start(), since the warm-up at start already has to use the stored language.
    const auto store = container_->read(preferenceStoreProvider);
    store->setValue(settings::language, QStringLiteral("de"));
    store->setValue(settings::removeFillers, false);
    store->setValue(settings::fixGrammar, false);
    store->setValue(settings::restructure, true);
    store->setValue(settings::customInstructions, QStringLiteral("Use British spelling."));

    start();
    ASSERT_TRUE(test::waitUntil([&] { return started(); }));
    EXPECT_EQ(stt_->warmUps.first().language, QStringLiteral("de"));

    // Queued before the dictation begins, so the answer is ready when stopping sends the cleanup
    // request.
    gateway_.completions().enqueue(fakes::FakeChatCompletionRoute::answer(QStringLiteral("Grey skies.")));
    const auto session = container_->read(transcriptionProvider);
    ASSERT_EQ(test::runToEnd(session->startRecording(DictationMode::aiEnhanced)), std::nullopt);
    stt_->say(QStringLiteral("gray skies"));
    ASSERT_EQ(test::runToEnd(session->stopRecording(), 10s), std::nullopt);

    // The warm-up checked earlier and this start are recorded separately; both have to carry the
    // stored language.
    ASSERT_EQ(stt_->starts.size(), 1);
    EXPECT_EQ(stt_->starts.first().language, QStringLiteral("de"));
    ASSERT_EQ(gateway_.completions().requests().size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(gateway_.completions().requests().first().body).object();
    // The system prompt is read as the content of the first message in the request.
    const QString systemPrompt
        = body.value("messages").toArray().first().toObject().value("content").toString();
    EXPECT_TRUE(systemPrompt.contains(QStringLiteral("Improve sentence structure and flow for clarity")))
        << systemPrompt.toStdString();
    EXPECT_TRUE(systemPrompt.contains(QStringLiteral("Use British spelling."))) << systemPrompt.toStdString();
    // Filler removal was switched off, so its rule must be absent; the search ignores case to
    // catch the word at the start of a sentence too.
    EXPECT_FALSE(systemPrompt.contains(QStringLiteral("filler"), Qt::CaseInsensitive))
        << systemPrompt.toStdString();
    // The pasted text is the gateway's "Grey skies.", not the recognised "gray skies", so the
    // cleaned version is what reaches the runner.
    EXPECT_EQ(runner_.pastedTexts, QStringList{QStringLiteral("Grey skies.")});
}

// A switch changed in the settings page, as the app builds it, shapes the very next cleanup request.
TEST_F(StartAppTest, ASwitchChangedInTheSettingsPageIsInForceForTheNextDictation)
{
    start();
    ASSERT_TRUE(test::waitUntil([&] { return started(); }));
    // Built by the app's own page factory over the same container, so the switch and the dictation
    // session share their settings.
    const std::unique_ptr<AppPage> settings(makeAppPages(*container_).settings());
    settings->resize(480, 720);
    settings->show();
    const auto session = container_->read(transcriptionProvider);
    // Runs one full dictation and returns the system prompt it sent. It uses EXPECT because ASSERT
    // needs a function that returns void, and this one returns a string.
    const auto dictateAndReadPrompt = [&]() -> QString {
        gateway_.completions().enqueue(fakes::FakeChatCompletionRoute::answer(QStringLiteral("Grey skies.")));
        EXPECT_EQ(test::runToEnd(session->startRecording(DictationMode::aiEnhanced)), std::nullopt);
        stt_->say(QStringLiteral("gray skies"));
        EXPECT_EQ(test::runToEnd(session->stopRecording(), 10s), std::nullopt);
        const auto requests = gateway_.completions().requests();
        // Without a request there is no last element to read; the empty prompt then fails the
        // caller's check when the rule is expected.
        if (requests.isEmpty())
            return {};
        const QJsonObject body = QJsonDocument::fromJson(requests.last().body).object();
        return body.value("messages").toArray().first().toObject().value("content").toString();
    };
    const QString restructureRule = QStringLiteral("Improve sentence structure and flow for clarity");

    // Each click flips the switch. The first turns the rule on, which relies on it being off at
    // the start, and the second turns it off again.
    for (const bool on : {true, false}) {
        QAbstractButton *restructure
            = test::findButton(settings.get(), QStringLiteral("Restructure sentences"));
        ASSERT_NE(restructure, nullptr);
        QTest::mouseClick(restructure, Qt::LeftButton, {}, restructure->rect().center());
        const QString prompt = dictateAndReadPrompt();
        EXPECT_EQ(prompt.contains(restructureRule), on) << prompt.toStdString();
    }
    // One request for each dictation, so each prompt compared above came from its own round.
    EXPECT_EQ(gateway_.completions().requests().size(), 2);
}

TEST_F(StartAppTest, UncaughtErrorsReachTheReporterWithTheirCatchPoint)
{
    start();

    // This error is thrown inside a detached task, the next one straight from an event handler, so
    // each takes a different catch point.
    detach(failAfterAWait(), logger_, "refreshing the account");
    QTimer::singleShot(0, [] { throw std::logic_error("slot failed"); });
    ASSERT_TRUE(test::waitUntil([&] { return reporter_->reports.size() == 2; }));

    // Order of arrival is not the point; which error came through which catch point is.
    QMap<QString, QString> sourceOfError;
    // Keyed by the error text, which makes the checks independent of which report came first.
    for (const auto &report : reporter_->reports)
        sourceOfError[report.error] = report.context.value("source").toString();
    EXPECT_EQ(sourceOfError.value("std::runtime_error: lost connection"),
              UncaughtErrors::kGuardedContextSource);
    EXPECT_EQ(sourceOfError.value("std::logic_error: slot failed"), UncaughtErrors::kEventHandlerSource);
    // Only the detached task leaves an error line in the log, with the description given to
    // detach().
    EXPECT_EQ(logger_->withLevel("ERROR"),
              QStringList({"ERROR Background task failed: refreshing the account"}));
}

TEST(UncaughtErrorsTest, BeforeTheReporterExistsTheErrorIsPrintedWithADiagnostic)
{
    // Other tests may have installed a handler; an empty one restores the state before start-up.
    UncaughtErrors::setHandler({});
    // Capturing starts before the report, as anything printed earlier would be missed.
    testing::internal::CaptureStderr();
    UncaughtErrors::report(std::make_exception_ptr(std::runtime_error("too early")),
                           UncaughtErrors::kGuardedContextSource);
    const std::string printed = testing::internal::GetCapturedStderr();

    EXPECT_NE(printed.find("before the error reporter was initialised"), std::string::npos) << printed;
    EXPECT_NE(printed.find("std::runtime_error: too early"), std::string::npos) << printed;
}

} // namespace
} // namespace orvane
