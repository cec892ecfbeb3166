// The paste channel against real windows on a real X server (Xvfb + openbox): target applications
// started as separate processes, focus moved the way a user would, text read back from the targets.
#include "button_handler.h"
#include "dictation_overlay.h"
#include "paste_channel_handler.h"
#include "paste_simulator.h"
#include "platform/linux/x11_clipboard_fetch_monitor.h"
#include "platform/linux/x11_window_system.h"
#include "platform/linux/xdo_desktop_input.h"

#include "core/channels/channel_names.h"
#include "support/await_task.h"
#include "support/event_loop.h"
#include "support/recording_logger.h"

#include <QClipboard>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace orvane {
namespace {

using namespace std::chrono_literals;

xcb_connection_t *qtConnection()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

class PasteDesktopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display (run through scripts/with-test-env)";
        windows = std::make_unique<X11WindowSystem>(qtConnection());
        clipboard = std::make_unique<X11ClipboardFetchMonitor>(qtConnection());
        paste = std::make_unique<PasteSimulator>(*windows, input, *clipboard, log,
                                                 QCoreApplication::applicationPid());
        overlay = std::make_unique<DictationOverlay>(buttons);
        handler = std::make_unique<PasteChannelHandler>(messengers.second, *paste, *overlay, buttons);
    }

    void TearDown() override
    {
        for (const auto &process : processes) {
            process->kill();
            process->waitForFinished(3000);
        }
    }

    QVariant call(const QString &method, const QVariant &arguments = {})
    {
        return test::awaitTask(appPaste.invokeMethod(method, arguments));
    }

    // Starts a program and waits until one of its windows is the active one.
    WindowInfo launch(const QString &program, const QStringList &arguments)
    {
        auto &process = processes.emplace_back(std::make_unique<QProcess>());
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(program, arguments);
        EXPECT_TRUE(process->waitForStarted(5000)) << program.toStdString();
        const qint64 pid = process->processId();
        std::optional<WindowInfo> active;
        // In front and fully described: the window manager can activate a new window before its
        // class can be read.
        const bool inFront = test::waitUntil(
            [&] {
                active = windows->activeWindow();
                return active && active->pid == pid && !active->className.isEmpty();
            },
            10s);
        EXPECT_TRUE(inFront) << program.toStdString() << " never became the active window";
        return active.value_or(WindowInfo{});
    }

    QString outFile(const QString &name) const { return folder.filePath(name); }

    WindowInfo launchTarget(const QString &out, const QStringList &extra = {})
    {
        return launch(QStringLiteral(ORVANE_PASTE_TARGET), QStringList{"--out", outFile(out)} + extra);
    }

    static QString readText(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    bool waitForText(const QString &path, const QString &expected)
    {
        return test::waitUntil([&] { return readText(path) == expected; }, 5s);
    }

    // Starts the clipboard manager stand-in and waits until it watches the clipboard.
    void startClipboardManager(const QString &logFile)
    {
        auto &process = processes.emplace_back(std::make_unique<QProcess>());
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(QStringLiteral(ORVANE_CLIPBOARD_MANAGER), {"--log", logFile});
        ASSERT_TRUE(process->waitForStarted(5000));
        ASSERT_TRUE(test::waitUntil([&] { return readText(logFile).startsWith("ready"); }, 10s));
    }

    // The user clicks into another window: a second target takes the focus.
    void moveFocusElsewhere() { launchTarget(QStringLiteral("elsewhere.txt")); }

    QTemporaryDir folder;
    std::pair<std::shared_ptr<BinaryMessenger>, std::shared_ptr<BinaryMessenger>> messengers
        = BinaryMessenger::createPair();
    std::shared_ptr<test::RecordingLogger> log = std::make_shared<test::RecordingLogger>();
    std::unique_ptr<X11WindowSystem> windows;
    XdoDesktopInput input;
    std::unique_ptr<X11ClipboardFetchMonitor> clipboard;
    std::unique_ptr<PasteSimulator> paste;
    ButtonHandler buttons;
    std::unique_ptr<DictationOverlay> overlay;
    std::unique_ptr<PasteChannelHandler> handler;
    MethodChannel appPaste{channel_names::kPaste, messengers.first};
    std::vector<std::unique_ptr<QProcess>> processes;
};

TEST_F(PasteDesktopTest, TheOverlayIsShownAndUpdatedWhileTheTargetKeepsTheFocus)
{
    const WindowInfo target = launchTarget("target.txt");
    call("showOverlay");
    call("updateOverlayStatus", QVariantMap{{"status", "● Raw Mode"}});
    call("updateOverlayText", QVariantMap{{"text", "words arriving live"}});
    ASSERT_TRUE(test::waitUntil([&] { return overlay->panel() && overlay->panel()->isVisible(); }));
    test::spinFor(300ms); // time for the window manager to act on the new window, if it were to

    const auto active = windows->activeWindow();
    ASSERT_TRUE(active.has_value());
    EXPECT_EQ(active->id, target.id) << "the overlay took the focus";
}

TEST_F(PasteDesktopTest, TheCapturedTargetIsBroughtBackAndReceivesThePaste)
{
    const WindowInfo target = launchTarget("target.txt");
    EXPECT_EQ(call("captureFrontmostApp"), QVariant(target.className));
    EXPECT_EQ(target.className, "PasteTarget");
    moveFocusElsewhere();

    QGuiApplication::clipboard()->setText("Dictated into the right window");
    EXPECT_EQ(call("restoreAndPaste"), QVariant(true));

    EXPECT_TRUE(waitForText(outFile("target.txt"), "Dictated into the right window"));
    EXPECT_TRUE(readText(outFile("elsewhere.txt")).isEmpty());
    EXPECT_EQ(windows->activeWindow().value_or(WindowInfo{}).id, target.id);
    EXPECT_TRUE(log->entries.contains(
        "INFO [Orvane] Paste delivered: PasteTarget fetched the clipboard after Ctrl+V"))
        << log->entries.join('\n').toStdString();
    EXPECT_EQ(log->entries.filter("App restored after").size(), 1) << log->entries.join('\n').toStdString();
    // The dictated text stays on the clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Dictated into the right window");
}

// The usual dictation: the panel never took the focus, so the target is pasted into without an
// activation and without the settle that follows one.
TEST_F(PasteDesktopTest, ATargetThatKeptTheFocusIsPastedIntoWithoutBeingActivated)
{
    const WindowInfo target = launchTarget("target.txt");
    call("captureFrontmostApp");
    call("showOverlay");
    ASSERT_TRUE(test::waitUntil([&] { return overlay->panel() && overlay->panel()->isVisible(); }));
    call("dismissOverlay");

    QGuiApplication::clipboard()->setText("Straight into the window in front");
    EXPECT_EQ(call("restoreAndPaste"), QVariant(true));

    EXPECT_TRUE(waitForText(outFile("target.txt"), "Straight into the window in front"));
    EXPECT_TRUE(log->entries.contains(
        QStringLiteral("INFO [Orvane] App still in front: PasteTarget (pid: %1)").arg(target.pid)))
        << log->entries.join('\n').toStdString();
    EXPECT_TRUE(log->entries.filter("Restoring app").isEmpty());
}

// Real terminals from Debian with their default bindings, each running a program that writes what it
// reads to a file: the text arrives, and the paste counts as delivered (so the session makes no note).
TEST_F(PasteDesktopTest, TerminalsWithTheirDefaultBindingsReceiveThePaste)
{
    struct Case
    {
        QString program;
        QString className;
        QString chordLine;
        // The terminal's arguments that run `command` in it.
        std::function<QStringList(const QString &command)> arguments;
    };
    const auto withDashE = [](const QString &command) { return QStringList{"-e", "sh", "-c", command}; };
    const QList<Case> cases{
        {"xterm", "XTerm", "Posting Shift+Insert keyDown + keyUp (front: XTerm)", withDashE},
        {"urxvt", "URxvt", "Posting Shift+Insert keyDown + keyUp (front: URxvt)", withDashE},
        {"lxterminal", "Lxterminal", "Posting Ctrl+Shift+V keyDown + keyUp (front: Lxterminal)",
         [](const QString &command) {
             // Its own process, not a window of an LXTerminal another test left behind.
             return QStringList{"--no-remote", "--command=sh -c '" + command + "'"};
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        const QString out = outFile(c.program + ".txt");
        // Raw input without echo, so the pasted text reaches the file as it is, without a line end.
        const QString command = "stty -icanon -echo; exec cat > " + out;
        const WindowInfo terminal = launch(c.program, c.arguments(command));
        EXPECT_EQ(terminal.className, c.className);
        EXPECT_EQ(call("captureFrontmostApp"), QVariant(c.className));
        moveFocusElsewhere();

        const QString text = "dictated into " + c.program;
        QGuiApplication::clipboard()->setText(text);
        log->entries.clear();
        EXPECT_EQ(call("restoreAndPaste"), QVariant(true)) << log->entries.join('\n').toStdString();
        EXPECT_TRUE(waitForText(out, text)) << readText(out).toStdString();
        EXPECT_TRUE(log->entries.contains("INFO [Orvane] " + c.chordLine))
            << log->entries.join('\n').toStdString();
        // The clipboard keeps the dictated text, whichever selection the terminal pasted.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    }
}

// A terminal the rules do not know gets Ctrl+Shift+V once the user lists its class; here the stand-in
// target, which pastes on Ctrl+Shift+V only when told to behave like a terminal.
TEST_F(PasteDesktopTest, AWindowClassTheUserListedGetsTheTerminalChord)
{
    launchTarget("custom.txt", {"--terminal"});
    call("captureFrontmostApp");
    moveFocusElsewhere();

    QGuiApplication::clipboard()->setText("into my own terminal");
    EXPECT_EQ(call("restoreAndPaste", QVariantMap{{"terminalClasses", QVariantList{"pastetarget"}}}),
              QVariant(true));
    EXPECT_TRUE(waitForText(outFile("custom.txt"), "into my own terminal"));
    EXPECT_TRUE(
        log->entries.contains("INFO [Orvane] Posting Ctrl+Shift+V keyDown + keyUp (front: PasteTarget)"));
}

TEST_F(PasteDesktopTest, RestoreAndTypeTypesEachUserPerceivedCharacter)
{
    launchTarget("target.txt");
    call("captureFrontmostApp");
    moveFocusElsewhere();

    const QString text = QStringLiteral("é👍🏽");
    EXPECT_EQ(call("restoreAndType", QVariantMap{{"text", text}}), QVariant(true));
    EXPECT_TRUE(waitForText(outFile("target.txt"), text)) << readText(outFile("target.txt")).toStdString();
}

TEST_F(PasteDesktopTest, WhenTheRememberedAppHasQuitThePasteGoesToTheFrontWindow)
{
    launchTarget("gone.txt");
    call("captureFrontmostApp");
    const WindowInfo front = launchTarget("front.txt");
    processes.front()->kill();
    processes.front()->waitForFinished(3000);

    QGuiApplication::clipboard()->setText("lands in front");
    EXPECT_EQ(call("restoreAndPaste"), QVariant(true));
    EXPECT_TRUE(waitForText(outFile("front.txt"), "lands in front"));
    EXPECT_TRUE(
        log->entries.contains("WARN [Orvane] WARNING: Failed to restore app. Current front: PasteTarget"))
        << log->entries.join('\n').toStdString();
    EXPECT_EQ(windows->activeWindow().value_or(WindowInfo{}).id, front.id);
}

TEST_F(PasteDesktopTest, AWindowThatIgnoresTheChordMakesThePasteFail)
{
    launchTarget("ignoring.txt", {"--read-only"});
    call("captureFrontmostApp");
    moveFocusElsewhere();

    QGuiApplication::clipboard()->setText("nobody takes this");
    EXPECT_EQ(call("restoreAndPaste"), QVariant(false));
    EXPECT_TRUE(log->entries.contains(
        "WARN [Orvane] Paste not confirmed: nothing fetched the clipboard within 1000ms of Ctrl+V"))
        << log->entries.join('\n').toStdString();
    EXPECT_TRUE(log->entries.contains("INFO [Orvane] simulatePaste returned: false"));
}

// A clipboard manager reads each new clipboard and takes it over with the same text, so the target
// fetches the text from the manager and never from us.
TEST_F(PasteDesktopTest, BesideAClipboardManagerTheTextArrivesOnceAndThePasteCountsAsDelivered)
{
    const QString managerLog = outFile("manager.log");
    startClipboardManager(managerLog);
    launchTarget("target.txt");
    call("captureFrontmostApp");
    moveFocusElsewhere();

    const QString text = QStringLiteral("Pasted beside a clipboard manager");
    QGuiApplication::clipboard()->setText(text);
    ASSERT_TRUE(test::waitUntil([&] { return readText(managerLog).contains("took over: " + text); }, 5s));
    ASSERT_TRUE(test::waitUntil([] { return !QGuiApplication::clipboard()->ownsClipboard(); }, 5s));

    EXPECT_EQ(call("restoreAndPaste"), QVariant(true));
    EXPECT_TRUE(waitForText(outFile("target.txt"), text)) << readText(outFile("target.txt")).toStdString();
    test::spinFor(500ms);
    EXPECT_EQ(readText(outFile("target.txt")), text) << "the text arrived more than once";
    EXPECT_TRUE(log->entries.contains(
        "INFO [Orvane] Paste delivered: PasteTarget got Ctrl+V while a clipboard manager holds the text"))
        << log->entries.join('\n').toStdString();
}

TEST_F(PasteDesktopTest, OverlayScreenshots)
{
    const QString folderPath = QStringLiteral(ORVANE_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folderPath));
    const auto save = [&](const QString &name) {
        ASSERT_TRUE(overlay->panel());
        test::spinFor(50ms);
        EXPECT_TRUE(overlay->panel()->grab().save(folderPath + "/" + name)) << name.toStdString();
    };

    call("showOverlay");
    call("updateOverlayStatus", QVariantMap{{"status", "● AI Enhanced  (PasteTarget)"}});
    call("updateOverlayText", QVariantMap{{"text", "Let's meet tomorrow at ten."}});
    save("overlay_one_line.png");

    QString longText;
    for (int i = 1; i <= 30; ++i)
        longText += QStringLiteral("Sentence %1 of a long dictation that keeps going. ").arg(i);
    call("updateOverlayStatus", QVariantMap{{"status", "● Raw Mode"}});
    call("updateOverlayText", QVariantMap{{"text", longText}});
    EXPECT_EQ(overlay->panel()->height(), DictationOverlay::kMaxHeight);
    save("overlay_long.png");

    call("updateOverlayStatus", QVariantMap{{"status", "✅ Cleaned up"}});
    call("updateOverlayText", QVariantMap{{"text", "um so let's meet tomorrow"}});
    const QVariantList segments{
        QVariantMap{{"text", "um so"}, {"type", "removed"}},
        QVariantMap{{"text", "let's meet"}, {"type", "unchanged"}},
        QVariantMap{{"text", "tomorrow"}, {"type", "removed"}},
        QVariantMap{{"text", "Tomorrow."}, {"type", "added"}},
    };
    call("showOverlayDiff", QVariantMap{{"segments", segments}});
    save("overlay_diff.png");
    call("dismissOverlay");
    ASSERT_TRUE(test::waitUntil([&] { return overlay->panel() == nullptr; }));

    call("showOverlay");
    call("updateOverlayStatus", QVariantMap{{"status", "● Raw Mode  (Firefox)"}});
    save("overlay_mode_label.png");
}

} // namespace
} // namespace orvane
