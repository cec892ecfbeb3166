// One dictation the way a user makes it, on a real desktop: a text window of another program has the
// focus, the AI Enhanced hotkey is held (xdotool's hands) while a spoken sentence plays into the virtual
// microphone, and released. Everything between is the app's own: the runner's grabs and paste, the
// app's start-up, the recorder, the offline recognizer (no service is configured),
// the session, the history. Then the faults that only a real desktop has: the window in front gone
// before the paste, and another program that will not let go of the clipboard.
#include "dictation_outcome.h"
#include "started_app.h"

#include "core/providers/core_providers.h"
#include "features/history/state/history_providers.h"
#include "features/notes/state/notes_providers.h"
#include "features/transcription/state/transcription_providers.h"
#include "support/await_task.h"
#include "support/event_loop.h"
#include "support/recording_logger.h"

#include <QFile>
#include <QGuiApplication>

#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace std::chrono_literals;
using test::readText;
using test::RecordingLogger;
using test::waitUntil;

QString activeWindowName()
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")});
    xdotool.waitForFinished(5000);
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

void xdotool(const QStringList &arguments)
{
    EXPECT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0)
        << arguments.join(' ').toStdString();
}

class DictationDesktopTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb")
            || qEnvironmentVariableIsEmpty("ORVANE_TEST_MIC_FIFO"))
            GTEST_SKIP() << "needs the display and microphone of scripts/with-test-env";
        ASSERT_TRUE(dir.isValid());
        speech = dir.filePath(QStringLiteral("speech.wav"));
        ASSERT_TRUE(test::speakToFile(test::kSpokenSentence, speech));
    }

    void TearDown() override
    {
        for (QProcess *process : {&target, &clipboardHolder}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    // The app as the runner starts it, over this test's own data folder and with no recognition or
    // language-model service configured.
    std::vector<ProviderOverride> appOverrides()
    {
        return test::offlineAppOverrides(dir.filePath("data"), log_);
    }

    // Starts the window to dictate into and waits until it has the focus.
    void launchTarget(const QString &program, const QStringList &arguments, const QString &title)
    {
        target.start(program, arguments);
        ASSERT_TRUE(target.waitForStarted(5000));
        ASSERT_TRUE(waitUntil([&] { return activeWindowName() == title; }, 10s))
            << "the target window never had the focus";
    }
    void launchTarget()
    {
        launchTarget(QStringLiteral(ORVANE_PASTE_TARGET), {QStringLiteral("--out"), targetText()},
                     QStringLiteral("Paste target"));
    }

    // Holds the AI Enhanced hotkey while the sentence plays and `whileSpeaking` runs, then lets go.
    void holdHotkeyAndSpeak(
        const std::shared_ptr<TranscriptionNotifier> &session,
        const std::function<void()> &whileSpeaking = [] {})
    {
        xdotool({QStringLiteral("keydown"), QStringLiteral("super+shift+a")});
        EXPECT_TRUE(waitUntil([&] { return session->state().status == AppStatus::recording; }, 5s))
            << log_->entries.join('\n').toStdString();
        speak();
        whileSpeaking();
        xdotool({QStringLiteral("keyup"), QStringLiteral("super+shift+a")});
    }

    // One dictation, then waits until the words reached the target's file.
    void dictate(const std::shared_ptr<TranscriptionNotifier> &session)
    {
        holdHotkeyAndSpeak(session);
        EXPECT_TRUE(waitUntil([&] { return readText(targetText()).contains(QStringLiteral("budget")); }, 30s))
            << "target shows: " << readText(targetText()).toStdString() << "\n"
            << log_->entries.join('\n').toStdString();
    }

    // The app started as the runner starts it, with its offline recognizer loaded.
    std::unique_ptr<StartedApp> startWarmApp()
    {
        auto app = std::make_unique<StartedApp>(appOverrides());
        EXPECT_TRUE(test::waitForOfflineRecognizer(*log_)) << log_->entries.join('\n').toStdString();
        return app;
    }

    QString targetText() const { return dir.filePath(QStringLiteral("target.txt")); }

    // Plays the sentence into the microphone in real time, keeping the event loop turning meanwhile.
    void speak() { ASSERT_TRUE(test::playIntoMicrophone(speech)); }

    QTemporaryDir dir;
    QString speech;
    QProcess target;
    // Another program that holds the clipboard, when a test starts one.
    QProcess clipboardHolder;
    std::shared_ptr<RecordingLogger> log_ = std::make_shared<RecordingLogger>();
};

TEST_F(DictationDesktopTest, AHeldHotkeyPutsTheSpokenSentenceIntoTheWindowInFront)
{
    const auto app = startWarmApp();
    ProviderContainer &container = app->container;

    launchTarget();
    const auto session = container.read(transcriptionProvider);
    dictate(session);
    const QString pasted = readText(targetText());
    EXPECT_TRUE(pasted.contains(QStringLiteral("questions"))) << pasted.toStdString();
    EXPECT_EQ(activeWindowName(), QStringLiteral("Paste target"));

    // The history is written once the paste has answered.
    const auto history = container.read(historyProvider);
    EXPECT_TRUE(waitUntil([&] { return !history->state().records.isEmpty(); }, 5s));
    const auto records = history->state().records;
    ASSERT_EQ(records.size(), 1);
    // With no language model configured the AI Enhanced text is the recognised text, pasted as it is.
    EXPECT_EQ(records.first().rawText, pasted);
    EXPECT_TRUE(session->state().wasPasted);
    EXPECT_TRUE(waitUntil([&] { return session->state().status == AppStatus::idle; }, 5s))
        << "status: " << name(session->state().status).toStdString();
}

// xterm pastes only PRIMARY (Shift+Insert): the words still arrive, and no note is made of them.
TEST_F(DictationDesktopTest, DictationIntoXtermArrivesAndMakesNoNote)
{
    const auto app = startWarmApp();
    ProviderContainer &container = app->container;

    // Raw input without echo: the file gets exactly what was pasted.
    launchTarget(QStringLiteral("xterm"),
                 {QStringLiteral("-T"), QStringLiteral("Terminal target"), QStringLiteral("-e"),
                  QStringLiteral("sh"), QStringLiteral("-c"),
                  QStringLiteral("stty -icanon -echo; exec cat > \"$0\""), targetText()},
                 QStringLiteral("Terminal target"));
    const auto session = container.read(transcriptionProvider);
    dictate(session);

    EXPECT_TRUE(waitUntil([&] { return session->state().status == AppStatus::idle; }, 10s));
    EXPECT_TRUE(session->state().wasPasted);
    EXPECT_TRUE(container.read(notesProvider)->state().notes.isEmpty());
}

// Faults between the recognised words and the window they were meant for, on the real desktop.
enum class PasteFault {
    // The window in front when the hotkey went down is closed before the paste.
    targetClosedBeforeThePaste,
    // Another program holds the clipboard and takes it back as soon as anyone else puts text on it, so
    // the target would paste that program's text.
    clipboardHeldByAnotherProgram,
};

[[maybe_unused]] void PrintTo(PasteFault fault, std::ostream *out)
{
    *out << (fault == PasteFault::targetClosedBeforeThePaste ? "targetClosedBeforeThePaste"
                                                             : "clipboardHeldByAnotherProgram");
}

class PasteFaultDesktopTest
    : public DictationDesktopTest
    , public testing::WithParamInterface<PasteFault>
{
protected:
    void injectBeforeDictation()
    {
        if (GetParam() != PasteFault::clipboardHeldByAnotherProgram)
            return;
        const QString log = dir.filePath(QStringLiteral("holder.log"));
        clipboardHolder.start(QStringLiteral(ORVANE_CLIPBOARD_MANAGER),
                              {QStringLiteral("--log"), log, QStringLiteral("--keep"), kHeldText});
        ASSERT_TRUE(waitUntil([&] { return readText(log).startsWith(QStringLiteral("ready")); }, 10s));
    }

    void injectWhileSpeaking()
    {
        if (GetParam() != PasteFault::targetClosedBeforeThePaste)
            return;
        target.kill();
        ASSERT_TRUE(target.waitForFinished(5000));
    }

    void remove()
    {
        if (GetParam() == PasteFault::targetClosedBeforeThePaste) {
            QFile::remove(targetText());
            launchTarget();
        } else {
            clipboardHolder.kill();
            ASSERT_TRUE(clipboardHolder.waitForFinished(5000));
        }
    }

    static inline const QString kHeldText = QStringLiteral("text another program keeps");
};

TEST_P(PasteFaultDesktopTest, TheWordsAreKeptInANoteAndTheNextDictationIsPasted)
{
    const auto app = startWarmApp();
    ProviderContainer &container = app->container;
    const auto session = container.read(transcriptionProvider);
    const test::ErrorMessages messages(*session);
    launchTarget();
    injectBeforeDictation();
    if (HasFatalFailure())
        return;

    holdHotkeyAndSpeak(session, [&] { injectWhileSpeaking(); });
    test::expectKeptInANote(container, *session, targetText(), messages);

    // Once the fault is gone the next dictation reaches the window in front.
    remove();
    if (HasFatalFailure())
        return;
    dictate(session);
    EXPECT_TRUE(waitUntil([&] { return session->state().status == AppStatus::idle; }, 10s));
    EXPECT_TRUE(session->state().wasPasted);
    EXPECT_EQ(messages.seen, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Faults, PasteFaultDesktopTest,
                         testing::Values(PasteFault::targetClosedBeforeThePaste,
                                         PasteFault::clipboardHeldByAnotherProgram),
                         [](const testing::TestParamInfo<PasteFault> &info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

} // namespace
} // namespace orvane
