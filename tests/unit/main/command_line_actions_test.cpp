/*
 * Hands command lines to a running instance and checks what they lead to: calls on the recording
 * session, calls on the window, or a line in the log. The session and the logger are replaced in
 * the provider container and the window manager is set there too, so `CommandLineActions` reaches
 * the fakes through its usual lookups. The work is detached, so each hand-over runs the event loop
 * for a moment before anything is checked.
 */
#include "main/command_line_actions.h"

#include "core/platform/platform_components_provider.h"
#include "core/platform/window_manager.h"
#include "core/providers/core_providers.h"
#include "core/services/session_controls.h"
#include "fakes/recording_session_controls.h"
#include "support/event_loop.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace std::chrono_literals;

// Keeps the calls in the order they came, so a test can tell show before focus from the reverse.
// The two setters leave no trace.
class CountingWindowManager final : public WindowManager
{
public:
    void setRootView(QWidget *) override { }
    void setPreventClose(bool) override { }
    void show() override { calls << QStringLiteral("show"); }
    void focus() override { calls << QStringLiteral("focus"); }
    void hide() override { calls << QStringLiteral("hide"); }

    QStringList calls;
};

class CommandLineActionsTest : public testing::Test
{
protected:
    // Done in the body because `window_` is declared after `container_` and exists only by now.
    // The container gets its address, not a copy.
    CommandLineActionsTest() { container_.set(platformComponentsProvider, {.windowManager = &window_}); }

    // Hands `arguments` over the way a later start does and lets the detached work run.
    void handOver(const QStringList &arguments)
    {
        // The program's name goes first, as in `argv`, so tests pass only what follows it.
        actions_.performHandedOver(QStringList{QStringLiteral("orvane")} + arguments);
        test::spinFor(10ms);
    }

    std::shared_ptr<test::RecordingSessionControls> session_
        = std::make_shared<test::RecordingSessionControls>();
    std::shared_ptr<test::RecordingLogger> log_ = std::make_shared<test::RecordingLogger>();
    ProviderContainer container_{
        sessionControlsProvider.overrideWithValue(std::static_pointer_cast<SessionControls>(session_)),
        loggerProvider.overrideWithValue(log_),
    };
    CountingWindowManager window_;
    // Declared last because it is built from `container_`, which has to exist first.
    CommandLineActions actions_{container_};
};

TEST_F(CommandLineActionsTest, DrivesTheSessionLikeAHotkeyTap)
{
    // A toggle starts from idle or done and stops while recording, where the mode it names is
    // ignored. Without a mode it starts AI Enhanced, and "note" stands for the quick note mode.
    const struct
    {
        AppStatus status;
        QStringList arguments;
        QString call;
    } cases[] = {
        {AppStatus::idle, {"toggle", "raw"}, "start raw"},
        {AppStatus::done, {"toggle"}, "start aiEnhanced"},
        {AppStatus::recording, {"toggle", "note"}, "stop"},
        {AppStatus::idle, {"start", "note"}, "start quickNote"},
        {AppStatus::recording, {"stop"}, "stop"},
    };
    for (const auto &c : cases) {
        // The fakes are shared by all the rows, so calls from the row before must not be counted
        // again.
        session_->calls.clear();
        session_->setStatus(c.status);
        handOver(c.arguments);
        EXPECT_EQ(session_->calls, QStringList{c.call}) << c.arguments.join(' ').toStdString();
    }
    EXPECT_TRUE(window_.calls.isEmpty()) << "a dictation command must leave the window in front alone";
}

TEST_F(CommandLineActionsTest, ShowsAndRaisesTheWindowForAPlainStartOnly)
{
    handOver({});
    EXPECT_EQ(window_.calls, (QStringList{"show", "focus"}));
    window_.calls.clear();
    // A start with this flag is meant to stay in the background, so it must not raise a window
    // either.
    handOver({"--hidden"});
    EXPECT_TRUE(window_.calls.isEmpty());
}

TEST_F(CommandLineActionsTest, DropsWhatItCannotTrustOrParse)
{
    handOver({"dance"});
    handOver({"transcribe", "/etc/shadow"});
    EXPECT_TRUE(session_->calls.isEmpty());
    EXPECT_TRUE(window_.calls.isEmpty());
    // One line for each of the two refused hand-overs: the unknown command and the one that names
    // a file.
    EXPECT_EQ(log_->entries.filter(QStringLiteral("Instance: a handed-over")).size(), 2)
        << log_->entries.join('\n').toStdString();
}

TEST_F(CommandLineActionsTest, LogsAStopThatFails)
{
    // The caller does not wait for the stop, so a failure has nowhere to surface but the log.
    session_->stopFails = true;
    session_->setStatus(AppStatus::recording);
    handOver({"stop"});
    EXPECT_FALSE(log_->entries.filter(QStringLiteral("stop dictation from the command line")).isEmpty())
        << log_->entries.join('\n').toStdString();
}

} // namespace
} // namespace orvane
