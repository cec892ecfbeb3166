// Whole dictations on a real Wayland desktop, the headless sway of scripts/with-test-env, as a sway user
// makes them: the hotkey is a sway key binding that runs `orvane start raw` on its press and `orvane stop`
// on its release, held by a virtual keyboard of the test's own (the user's hands), while a sentence plays
// into the virtual microphone and the offline recognizer hears it. The app's own windows go through
// Xwayland, or natively where the test runs without an X display. Each kind of window gets the words
// once, none become a note, and the clipboard holds them afterwards; then the faults only a real
// desktop has.
#include "dictation_outcome.h"
#include "started_app.h"
#include "sway_session.h"

#include "instance/dbus_single_instance.h"
#include "platform/wayland/wayland_clipboard.h"
#include "platform/wayland/wayland_desktop.h"
#include "platform/wayland/wayland_virtual_keyboard.h"
#include "window_system.h"

#include "features/transcription/state/transcription_providers.h"
#include "support/await_task.h"
#include "support/event_loop.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <sstream>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace std::chrono_literals;
using test::readText;
using test::waitUntil;

// The Raw hotkey as the hands press it, and as the sway binding names it (sway 1.7 knows the Super
// modifier only as Mod4).
const QString kHotkey = QStringLiteral("super+shift+v");
const QString kSwayHotkey = QStringLiteral("Mod4+Shift+v");

// The windows a sway user dictates into: a terminal, GTK and Qt windows on Wayland, and an X11 window
// through Xwayland.
enum class Target { foot, gtkTextView, qtWindow, x11Window };

[[maybe_unused]] void PrintTo(Target target, std::ostream *out)
{
    switch (target) {
    case Target::foot: *out << "Foot"; break;
    case Target::gtkTextView: *out << "GtkTextView"; break;
    case Target::qtWindow: *out << "QtWindow"; break;
    case Target::x11Window: *out << "X11Window"; break;
    }
}

std::string nameOf(const testing::TestParamInfo<Target> &info)
{
    std::ostringstream name;
    PrintTo(info.param, &name);
    return name.str();
}

// What the clipboard holds, as another Wayland client reads it; the app answers it from this event loop.
QString clipboardText()
{
    QProcess paste;
    paste.start(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")});
    waitUntil([&] { return paste.state() == QProcess::NotRunning; }, 5s);
    const QByteArray complaint = paste.readAllStandardError();
    return complaint.isEmpty() ? QString::fromUtf8(paste.readAllStandardOutput())
                               : QStringLiteral("wl-paste: ") + QString::fromUtf8(complaint);
}

class SwayDictationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariable("ORVANE_TEST_COMPOSITOR") != QLatin1String("sway")
            || qEnvironmentVariableIsEmpty("ORVANE_TEST_SWAYSOCK")
            || qEnvironmentVariableIsEmpty("ORVANE_TEST_MIC_FIFO"))
            GTEST_SKIP() << "needs the headless sway and microphone of scripts/with-test-env";
        ASSERT_TRUE(dir.isValid());
        speech = dir.filePath(QStringLiteral("speech.wav"));
        ASSERT_TRUE(test::speakToFile(test::kSpokenSentence, speech));
        ASSERT_EQ(instance.claim({}, DBusSingleInstance::HandOver::noInstance), DBusSingleInstance::Role::primary);
        // The user's hands: a keyboard of another client, as a real keyboard is to the app.
        hands = WaylandDesktop::connect(log_, {}, -1);
        ASSERT_TRUE(hands && hands->keyboard() && hands->windows());
        test::bindDictationKey(kSwayHotkey, QStringLiteral(ORVANE_PROGRAM), QStringLiteral("raw"));
    }

    void TearDown() override
    {
        for (QProcess *process : {&target, &secondTarget}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
        app.reset();
        QDBusConnection::sessionBus().unregisterService(QLatin1String(DBusSingleInstance::kServiceName));
    }

    // The app as the runner starts it, taking the command lines of later starts, with its offline
    // recognizer loaded.
    std::shared_ptr<TranscriptionNotifier> startApp()
    {
        app = std::make_unique<StartedApp>(test::offlineAppOverrides(dir.filePath("data"), log_), &instance);
        EXPECT_TRUE(test::waitForOfflineRecognizer(*log_)) << log_->entries.join('\n').toStdString();
        return app->container.read(transcriptionProvider);
    }

    QString targetText() const { return dir.filePath(QStringLiteral("target.txt")); }

    // Starts a window of `kind` writing what it gets to `out` (targetText() by default), and waits until
    // it has the focus.
    void launch(Target kind, QProcess &process, QString out = {})
    {
        if (out.isEmpty())
            out = targetText();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("ORVANE_TEST_SWAY_DISPLAY"));
        environment.insert(QStringLiteral("XAUTHORITY"), qEnvironmentVariable("ORVANE_TEST_SWAY_XAUTHORITY"));
        QString title;
        switch (kind) {
        case Target::foot:
            title = QStringLiteral("Foot target");
            // Raw input without echo: the file gets exactly what was pasted.
            process.setProgram(QStringLiteral("foot"));
            process.setArguments({QStringLiteral("--title"), title, QStringLiteral("sh"),
                                  QStringLiteral("-c"),
                                  QStringLiteral("stty -icanon -echo; exec cat > \"$0\""), out});
            break;
        case Target::gtkTextView:
            title = QStringLiteral("GTK target");
            environment.insert(QStringLiteral("GDK_BACKEND"), QStringLiteral("wayland"));
            process.setProgram(QStringLiteral(ORVANE_GTK_PASTE_TARGET));
            process.setArguments({QStringLiteral("--title"), title, QStringLiteral("--out"), out});
            break;
        case Target::qtWindow:
        case Target::x11Window:
            title = QStringLiteral("Paste target");
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                               kind == Target::qtWindow ? QStringLiteral("wayland") : QStringLiteral("xcb"));
            process.setProgram(QStringLiteral(ORVANE_PASTE_TARGET));
            process.setArguments({QStringLiteral("--out"), out});
            break;
        }
        process.setProcessEnvironment(environment);
        process.start();
        ASSERT_TRUE(process.waitForStarted(5000));
        ASSERT_TRUE(waitUntil(
            [&] {
                const auto front = hands->windows()->activeWindow();
                return front && front->title == title;
            },
            15s))
            << "the target window never had the focus";
    }

    // Holds the Raw hotkey while the sentence plays and `whileSpeaking` runs, then lets go.
    void holdHotkeyAndSpeak(
        const std::shared_ptr<TranscriptionNotifier> &session,
        const std::function<void()> &whileSpeaking = [] {})
    {
        ASSERT_TRUE(test::awaitTask(hands->keyboard()->press(kHotkey)));
        EXPECT_TRUE(waitUntil([&] { return session->state().status == AppStatus::recording; }, 15s))
            << log_->entries.join('\n').toStdString();
        ASSERT_TRUE(test::playIntoMicrophone(speech));
        whileSpeaking();
        ASSERT_TRUE(test::awaitTask(hands->keyboard()->release(kHotkey)));
    }

    // One dictation, then waits until the words reached the target's file and the session is idle.
    void dictate(const std::shared_ptr<TranscriptionNotifier> &session)
    {
        holdHotkeyAndSpeak(session);
        EXPECT_TRUE(waitUntil([&] { return readText(targetText()).contains(QStringLiteral("budget")); }, 30s))
            << "target shows: " << readText(targetText()).toStdString() << "\n"
            << log_->entries.join('\n').toStdString();
        EXPECT_TRUE(waitUntil([&] { return session->state().status == AppStatus::idle; }, 10s))
            << "status: " << name(session->state().status).toStdString();
    }

    QTemporaryDir dir;
    QString speech;
    QProcess target;
    QProcess secondTarget;
    std::shared_ptr<test::RecordingLogger> log_ = std::make_shared<test::RecordingLogger>();
    DBusSingleInstance instance;
    std::unique_ptr<WaylandDesktop> hands;
    std::unique_ptr<StartedApp> app;
};

class SwayTargetTest
    : public SwayDictationTest
    , public testing::WithParamInterface<Target>
{
};

TEST_P(SwayTargetTest, TheWordsArriveOnceAndNoneBecomeANote)
{
    // Natively there is no X display, and so no X11 window to dictate into.
    if (GetParam() == Target::x11Window && QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "no X display in this session";
    const auto session = startApp();
    launch(GetParam(), target);
    if (HasFatalFailure())
        return;

    dictate(session);

    const QString pasted = readText(targetText());
    EXPECT_EQ(pasted.count(QStringLiteral("budget")), 1) << pasted.toStdString();
    EXPECT_TRUE(session->state().wasPasted);
    EXPECT_TRUE(app->container.read(notesProvider)->state().notes.isEmpty());
    const auto history = app->container.read(historyProvider);
    ASSERT_TRUE(waitUntil([&] { return !history->state().records.isEmpty(); }, 5s));
    EXPECT_EQ(history->state().records.first().rawText, pasted);
    // The dictated text stays on the clipboard, for every client to paste again.
    EXPECT_EQ(clipboardText(), pasted);
}

INSTANTIATE_TEST_SUITE_P(Targets, SwayTargetTest,
                         testing::Values(Target::foot, Target::gtkTextView, Target::qtWindow,
                                         Target::x11Window),
                         nameOf);

// Faults between the recognised words and the window they were meant for.
enum class PasteFault {
    // The window in front when the hotkey went down is closed before the paste.
    targetClosedBeforeThePaste,
    // Another client takes the clipboard back with its own text as soon as anyone else sets it, so the
    // target would paste that client's text.
    clipboardHeldByAnotherClient,
};

[[maybe_unused]] void PrintTo(PasteFault fault, std::ostream *out)
{
    *out << (fault == PasteFault::targetClosedBeforeThePaste ? "targetClosedBeforeThePaste"
                                                             : "clipboardHeldByAnotherClient");
}

class SwayPasteFaultTest
    : public SwayDictationTest
    , public testing::WithParamInterface<PasteFault>
{
protected:
    static inline const QString kHeldText = QStringLiteral("text another client keeps");

    void injectBeforeDictation()
    {
        if (GetParam() != PasteFault::clipboardHeldByAnotherClient)
            return;
        holder = WaylandDesktop::connect(log_, {}, -1);
        ASSERT_TRUE(holder && holder->clipboard());
        WaylandClipboard *clipboard = holder->clipboard();
        clipboard->setText(kHeldText);
        QObject::connect(clipboard, &WaylandClipboard::replaced, clipboard,
                         [clipboard] { clipboard->setText(kHeldText); });
    }

    void injectWhileSpeaking()
    {
        if (GetParam() == PasteFault::targetClosedBeforeThePaste) {
            target.kill();
            ASSERT_TRUE(target.waitForFinished(5000));
        } else {
            // The user looks at another window meanwhile: bringing the target back takes a quarter of a
            // second, ample time for the other client to take the clipboard back before the keys go out.
            launch(Target::gtkTextView, secondTarget, dir.filePath(QStringLiteral("elsewhere.txt")));
        }
    }

    void remove()
    {
        if (GetParam() == PasteFault::targetClosedBeforeThePaste) {
            QFile::remove(targetText());
            launch(Target::foot, secondTarget);
        } else {
            holder.reset();
        }
    }

    std::unique_ptr<WaylandDesktop> holder;
};

TEST_P(SwayPasteFaultTest, TheWordsAreKeptInANoteAndTheNextDictationIsPasted)
{
    const auto session = startApp();
    const test::ErrorMessages messages(*session);
    launch(Target::foot, target);
    injectBeforeDictation();
    if (HasFatalFailure())
        return;

    holdHotkeyAndSpeak(session, [&] { injectWhileSpeaking(); });
    test::expectKeptInANote(app->container, *session, targetText(), messages);

    // Once the fault is gone the next dictation reaches the window in front.
    remove();
    if (HasFatalFailure())
        return;
    dictate(session);
    EXPECT_TRUE(session->state().wasPasted);
    EXPECT_EQ(messages.seen, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Faults, SwayPasteFaultTest,
                         testing::Values(PasteFault::targetClosedBeforeThePaste,
                                         PasteFault::clipboardHeldByAnotherClient),
                         [](const testing::TestParamInfo<PasteFault> &info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

} // namespace
} // namespace orvane
