/*
 * Checks the path of dictated text into another program. captureFrontmostApp remembers a target
 * window; restoreAndPaste and restoreAndType bring it back to the front, send the input and forget
 * it. simulatePaste picks the key chord from the kind of window in front and then waits for a
 * clipboard fetch to confirm the paste. The input and clipboard fakes write to one shared list of
 * effects, which lets the tests check the order of steps across both. The terminal rules behind
 * the choice of chord have a table of their own.
 */
#include "paste_simulator.h"
#include "terminal_rules.h"

#include "fakes/runner/fake_clipboard_fetch_monitor.h"
#include "fakes/runner/fake_desktop_input.h"
#include "fakes/runner/fake_window_system.h"
#include "support/await_task.h"
#include "support/recording_logger.h"

#include <QCoroTask>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::FakeClipboardFetchMonitor;
using test::FakeDesktopInput;
using test::FakeWindowSystem;

// Handed to PasteSimulator as its own process id. kOurWindow carries it and the other windows
// below do not, which is what makes them possible targets.
constexpr qint64 kOurPid = 100;

const WindowInfo kOurWindow{
    .id = 1, .instanceName = "orvane", .className = "Orvane", .title = "Orvane", .pid = kOurPid};
const WindowInfo kEditor{
    .id = 7, .instanceName = "kate", .className = "kate", .title = "notes.txt", .pid = 42};
const WindowInfo kBrowser{
    .id = 9, .instanceName = "Navigator", .className = "firefox", .title = "Web", .pid = 43};
const WindowInfo kTerminal{
    .id = 11, .instanceName = "xterm", .className = "XTerm", .title = "bash", .pid = 44};

// Runs a coroutine to its end and returns its result, so a test can assert on it in one
// expression. The task is moved in, so a named task must not be used after the call.
template<typename T>
T run(QCoro::Task<T> task)
{
    return test::awaitTask(std::move(task));
}

class PasteSimulatorTest : public ::testing::Test
{
protected:
    // Declared first because the fakes below are built from it. The order of the members is the
    // order of construction: input needs the windows and the clipboard, and paste needs all three.
    QStringList effects;
    FakeWindowSystem windows;
    FakeClipboardFetchMonitor clipboard{effects};
    FakeDesktopInput input{effects, windows, clipboard};
    std::shared_ptr<test::RecordingLogger> log = std::make_shared<test::RecordingLogger>();
    PasteSimulator paste{windows, input, clipboard, log, kOurPid};

    // The paste target remembered while the user's own window is in front, then focus elsewhere.
    void rememberEditorThenFocusBrowser()
    {
        // The stacking list runs from the topmost window down. The log is cleared at the end so
        // that a test sees the lines of its own paste and not that of the capture.
        windows.stacking = {kEditor, kBrowser};
        windows.active = kEditor;
        paste.captureFrontmostApp();
        windows.active = kBrowser;
        log->entries.clear();
    }
};

TEST_F(PasteSimulatorTest, CaptureSkipsOurOwnWindowAndTakesTheTopmostWindowOfAnotherProcess)
{
    struct Case
    {
        const char *what;
        std::optional<WindowInfo> active;
        QList<WindowInfo> stacking;
        std::optional<WindowInfo> expected;
        QString logLine;
    };
    const QList<Case> cases{
        {"another app in front",
         kBrowser,
         {kBrowser, kEditor},
         kBrowser,
         "INFO [Orvane] Captured frontmost app: firefox (pid: 43)"},
        {"our window in front",
         kOurWindow,
         {kOurWindow, kEditor, kBrowser},
         kEditor,
         "INFO [Orvane] Captured frontmost app: kate (pid: 42)"},
        {"nothing active",
         std::nullopt,
         {kTerminal, kEditor},
         kTerminal,
         "INFO [Orvane] Captured frontmost app: XTerm (pid: 44)"},
        {"only our window",
         kOurWindow,
         {kOurWindow},
         std::nullopt,
         "INFO [Orvane] Captured frontmost app: nil (pid: -1)"},
    };
    // One simulator serves all the rows, so the last one also shows that a capture without a
    // result replaces the earlier target: XTerm was remembered just before, and nothing may be
    // left of it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        windows.active = c.active;
        windows.stacking = c.stacking;
        log->entries.clear();
        EXPECT_EQ(paste.captureFrontmostApp(), c.expected);
        EXPECT_EQ(paste.previousApp(), c.expected);
        EXPECT_EQ(log->entries, QStringList{c.logLine});
    }
}

TEST_F(PasteSimulatorTest, RestoreAndPasteWaitsForKeysUpReleasesModifiersAndConfirmsByTheClipboardFetch)
{
    rememberEditorThenFocusBrowser();
    // The first activation leaves the browser in front and the second brings the editor up. The
    // log counts 50ms for each attempt, hence 2 attempts and 100ms.
    input.activationsUntilFront = 2;
    // A key is reported as held for two checks before the keys count as up. Shift is still down
    // after that and has to be released by the simulator, or the program would receive
    // Ctrl+Shift+V instead of Ctrl+V.
    input.keyHeldChecks = 2;
    input.heldModifiers = {"Shift_L"};

    EXPECT_TRUE(run(paste.restoreAndPaste()));

    // The order is the point of this list. Nothing is typed before the target is in front and the
    // user's keys are out of the way, and Caps Lock is put back before the wait for the fetch, so
    // it does not stay changed during that wait.
    EXPECT_EQ(effects,
              (QStringList{"activate 7", "activate 7", "key held", "key held", "keys up", "release Shift_L",
                           "chord ctrl+v", "restore caps lock", "wait for fetch"}));
    EXPECT_EQ(log->entries,
              (QStringList{
                  "INFO [Orvane] Restoring app: kate (pid: 42)",
                  "INFO [Orvane] App restored after 2 attempts (100ms)",
                  "INFO [Orvane] Waiting for held keys to be released",
                  "INFO [Orvane] Released held modifiers: Shift_L",
                  "INFO [Orvane] Posting Ctrl+V keyDown + keyUp (front: kate)",
                  "INFO [Orvane] Paste delivered: kate fetched the clipboard after Ctrl+V",
                  "INFO [Orvane] simulatePaste returned: true",
              }));
    // The target is used once. A later paste must not pull the user back to this window.
    EXPECT_EQ(paste.previousApp(), std::nullopt);
}

// The settle after an activation gives the window manager time to hand the focus over; a target that
// kept the focus through the dictation (the panel never takes it) is pasted into at once.
TEST_F(PasteSimulatorTest, OnlyARealActivationIsFollowedByTheSettle)
{
    struct Case
    {
        const char *what;
        bool focusMovedAway;
        QStringList restoreEffects;
        QString restoreLine;
        bool settles;
    };
    const QList<Case> cases{
        {"the target kept the focus", false, {}, "INFO [Orvane] App still in front: kate (pid: 42)", false},
        {"the user moved the focus",
         true,
         {"activate 7"},
         "INFO [Orvane] App restored after 1 attempts (50ms)",
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        windows.stacking = {kEditor, kBrowser};
        windows.active = kEditor;
        paste.captureFrontmostApp();
        if (c.focusMovedAway)
            windows.active = kBrowser;
        // Each row starts from a fresh capture, since the paste of the row before has used up its
        // target. The capture's own log line is dropped because the entries are read by index
        // below.
        effects.clear();
        log->entries.clear();

        QElapsedTimer elapsed;
        elapsed.start();
        EXPECT_TRUE(run(paste.restoreAndPaste()));
        const auto took = std::chrono::milliseconds(elapsed.elapsed());

        EXPECT_EQ(effects.filter("activate"), c.restoreEffects);
        // When the focus has moved, "Restoring app" is entry 0 and the outcome is entry 1. When it
        // has not, nothing is restored and the outcome comes first.
        EXPECT_EQ(log->entries.value(c.focusMovedAway ? 1 : 0), c.restoreLine)
            << log->entries.join('\n').toStdString();
        EXPECT_EQ(log->entries.filter("Restoring app").size(), c.focusMovedAway ? 1 : 0);
        EXPECT_TRUE(effects.contains("chord ctrl+v"));
        // The settle is what tells the two apart; the poll before it is a coarse timer that may fire a
        // little early.
        if (c.settles)
            EXPECT_GE(took, PasteSimulator::kRestoreSettle);
        else
            EXPECT_LT(took, PasteSimulator::kRestoreSettle);
    }
}

// Only the target's own fetch confirms a paste. Beside a clipboard manager, which reads each new
// clipboard and may take it over with the same text, the target fetches from the manager, out of our
// sight: holding our text is then what counts.
TEST_F(PasteSimulatorTest, ThePasteVerdictFollowsWhoFetchedTheClipboard)
{
    struct Case
    {
        const char *what;
        bool chordSends;
        // Whether the clipboard is still ours when the chord goes out. If it is not,
        // ownerReadOurText decides: an owner that has read our text is taken to hold it, and any
        // other owner makes the paste unconfirmed.
        bool ownedAtChord;
        bool targetFetches;
        bool managerFetchesAfterChord;
        bool managerTakesOverAfterChord;
        bool ownerReadOurText;
        bool delivered;
        QString logLine;
    };
    const QString byTarget = "INFO [Orvane] Paste delivered: kate fetched the clipboard after Ctrl+V";
    const QString byManager
        = "INFO [Orvane] Paste delivered: kate got Ctrl+V while a clipboard manager holds the text";
    const QString notFetched
        = "WARN [Orvane] Paste not confirmed: nothing fetched the clipboard within 1000ms of Ctrl+V";
    const QString otherOwner = "WARN [Orvane] Paste not confirmed: another program owns the clipboard";
    // The last row combines both steps of a manager: it reads our text after the chord and then
    // takes the clipboard over. Reading alone, two rows earlier, does not confirm the paste,
    // because the clipboard is still ours and the target has fetched nothing.
    const QList<Case> cases{
        {"the target ignores the chord", true, true, false, false, false, false, false, notFetched},
        {"the chord could not be sent", false, true, true, false, false, false, false,
         "WARN [Orvane] Failed to send Ctrl+V through XTest"},
        {"a program that never read our text owns the clipboard", true, false, true, false, false, false,
         false, otherOwner},
        {"the manager reads, the target fetches from us", true, true, true, true, false, false, true,
         byTarget},
        {"only the manager reads; the target ignores the chord", true, true, false, true, false, false, false,
         notFetched},
        {"the manager took the clipboard over with our text", true, false, false, false, false, true, true,
         byManager},
        {"the manager takes the clipboard over right after the chord", true, true, false, true, true, true,
         true, byManager},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        windows.active = kEditor;
        input.chordSends = c.chordSends;
        clipboard.owned = c.ownedAtChord;
        clipboard.ownerReadOurText = c.ownerReadOurText;
        input.targetReadsClipboard = c.targetFetches;
        // Plays the clipboard manager at the moment of the chord, so its fetch falls into the time
        // in which the target's fetch is awaited. The row is copied into the hook, because the
        // hook stays set on the input after this turn of the loop.
        input.onChord = [this, c] {
            if (c.managerFetchesAfterChord)
                clipboard.fetchByAnotherProgram();
            if (c.managerTakesOverAfterChord)
                clipboard.owned = false;
        };
        log->entries.clear();

        EXPECT_EQ(run(paste.simulatePaste()), c.delivered);
        EXPECT_TRUE(log->entries.contains(c.logLine)) << log->entries.join('\n').toStdString();
        // A confirmed paste logs no warning and an unconfirmed one logs exactly one, so the user's
        // log never holds two reasons for the same failure.
        EXPECT_EQ(log->withLevel("WARN").size(), c.delivered ? 0 : 1);
    }
}

// The rule table: which windows are terminals, and which of them paste only PRIMARY.
TEST(TerminalRulesTest, TerminalsAreKnownByNameByTheShapeOfTheirClassAndByTheUsersList)
{
    using Kind = TerminalRules::Kind;
    // Sets the two class names and nothing else, so the rows built with it cannot depend on a
    // title or a process id.
    const auto window = [](const char *instance, const char *className) {
        return WindowInfo{.instanceName = instance, .className = className};
    };
    // Upper and lower case differ between instance and class in many rows, and a suffix such as
    // "-256color" must not hide a known name. The rows near the end hold the limits: "term" inside
    // a longer word, or a name that goes on after "xterm", is not enough.
    const QList<std::tuple<const char *, WindowInfo, Kind>> cases{
        {"xterm", kTerminal, Kind::primaryTerminal},
        {"uxterm", window("uxterm", "UXTerm"), Kind::primaryTerminal},
        {"urxvt", window("urxvt", "URxvt"), Kind::primaryTerminal},
        {"rxvt-unicode", window("rxvt-unicode", "Rxvt-unicode"), Kind::primaryTerminal},
        {"urxvt with a colour suffix", window("urxvt-256color", "URxvt"), Kind::primaryTerminal},
        {"LXTerminal", window("lxterminal", "Lxterminal"), Kind::clipboardTerminal},
        {"MATE Terminal", window("mate-terminal", "Mate-terminal"), Kind::clipboardTerminal},
        {"QTerminal", window("qterminal", "QTerminal"), Kind::clipboardTerminal},
        {"GNOME Terminal", window("gnome-terminal-server", "Gnome-terminal"), Kind::clipboardTerminal},
        {"Xfce Terminal", window("xfce4-terminal", "Xfce4-terminal"), Kind::clipboardTerminal},
        {"elementary Terminal", window("io.elementary.terminal", "Io.elementary.terminal"),
         Kind::clipboardTerminal},
        {"Terminology", window("terminology", "terminology"), Kind::clipboardTerminal},
        {"Sakura", window("sakura", "Sakura"), Kind::clipboardTerminal},
        {"Guake", window("guake", "Guake"), Kind::clipboardTerminal},
        {"Tilda", window("tilda", "Tilda"), Kind::clipboardTerminal},
        {"Yakuake", window("yakuake", "yakuake"), Kind::clipboardTerminal},
        {"Konsole", window("konsole", "konsole"), Kind::clipboardTerminal},
        {"st", window("st-256color", "st-256color"), Kind::clipboardTerminal},
        {"GNOME Console", window("kgx", "kgx"), Kind::clipboardTerminal},
        {"GNOME Console by application id", window("org.gnome.Console", "org.gnome.Console"),
         Kind::clipboardTerminal},
        {"Ptyxis", window("org.gnome.Ptyxis", "Ptyxis"), Kind::clipboardTerminal},
        {"cool-retro-term", window("cool-retro-term", "cool-retro-term"), Kind::clipboardTerminal},
        {"Alacritty", window("Alacritty", "Alacritty"), Kind::clipboardTerminal},
        {"kitty", window("kitty", "kitty"), Kind::clipboardTerminal},
        {"foot", window("foot", "foot"), Kind::clipboardTerminal},
        {"WezTerm", window("org.wezfurlong.wezterm", "org.wezfurlong.wezterm"), Kind::clipboardTerminal},
        {"Tilix", window("tilix", "Tilix"), Kind::clipboardTerminal},
        {"Terminator", window("terminator", "Terminator"), Kind::clipboardTerminal},
        {"mlterm, by the shape of its name", window("mlterm", "mlterm"), Kind::clipboardTerminal},
        // On Wayland the app id stands for both parts, often a reverse domain name.
        {"Konsole on Wayland", window("org.kde.konsole", "org.kde.konsole"), Kind::clipboardTerminal},
        {"Tilix on Wayland", window("com.gexperts.Tilix", "com.gexperts.Tilix"), Kind::clipboardTerminal},
        {"Ghostty on Wayland", window("com.mitchellh.ghostty", "com.mitchellh.ghostty"),
         Kind::clipboardTerminal},
        {"an editor on Wayland", window("org.kde.kate", "org.kde.kate"), Kind::notATerminal},
        {"an editor", kEditor, Kind::notATerminal},
        {"a browser", kBrowser, Kind::notATerminal},
        {"a title is not a class", WindowInfo{.title = "xterm"}, Kind::notATerminal},
        {"a word that only contains 'term'", window("thermostat", "Termination-Planner"), Kind::notATerminal},
        {"a class that only starts like xterm", window("xtermite", "Xtermite"), Kind::notATerminal},
        {"no class at all", WindowInfo{}, Kind::notATerminal},
    };
    for (const auto &[what, info, kind] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(TerminalRules::kindOf(info), kind);
    }

    // The user's own classes: matched against either part, ignoring case and stray spaces.
    const WindowInfo custom = window("shellbox-ng", "MyShellBox");
    // An entry has to equal a whole name once case and outer spaces are ignored. "  myshellbox "
    // matches MyShellBox, while "shellbox" does not match "shellbox-ng". An empty entry matches
    // nothing; otherwise a blank line in the user's list would turn this window into a terminal.
    EXPECT_EQ(TerminalRules::kindOf(custom), Kind::notATerminal);
    EXPECT_EQ(TerminalRules::kindOf(custom, {"  myshellbox "}), Kind::clipboardTerminal);
    EXPECT_EQ(TerminalRules::kindOf(custom, {"SHELLBOX-NG"}), Kind::clipboardTerminal);
    EXPECT_EQ(TerminalRules::kindOf(custom, {"shellbox", ""}), Kind::notATerminal);
    // Listing xterm does not take away its PRIMARY paste.
    EXPECT_EQ(TerminalRules::kindOf(kTerminal, {"XTerm"}), Kind::primaryTerminal);
}

TEST_F(PasteSimulatorTest, EachKindOfWindowGetsTheChordItAccepts)
{
    const WindowInfo lxterminal{.id = 12, .instanceName = "lxterminal", .className = "Lxterminal", .pid = 45};
    const WindowInfo custom{.id = 13, .instanceName = "shellbox", .className = "ShellBox", .pid = 46};
    // Each row holds the window in front, the user's terminal classes, the expected effects and
    // the chord's name in the log. For XTerm the text must be on PRIMARY before the chord goes
    // out, since Shift+Insert pastes from there.
    const QList<std::tuple<WindowInfo, QStringList, QStringList, QString>> cases{
        {kEditor, {}, {"chord ctrl+v", "wait for fetch"}, "Ctrl+V"},
        {lxterminal, {}, {"chord ctrl+shift+v", "wait for fetch"}, "Ctrl+Shift+V"},
        {custom, {"ShellBox"}, {"chord ctrl+shift+v", "wait for fetch"}, "Ctrl+Shift+V"},
        {kTerminal, {}, {"offer PRIMARY", "chord shift+Insert", "wait for PRIMARY fetch"}, "Shift+Insert"},
    };
    for (const auto &[front, userClasses, expected, label] : cases) {
        SCOPED_TRACE(front.className.toStdString());
        windows.active = front;
        effects.clear();
        log->entries.clear();
        EXPECT_TRUE(run(paste.simulatePaste(userClasses)));
        // These two steps surround each chord whatever the window, so they are taken out and the
        // rows list just what differs.
        effects.removeAll("keys up");
        effects.removeAll("restore caps lock");
        EXPECT_EQ(effects, expected);
        EXPECT_TRUE(
            log->entries.contains(QStringLiteral("INFO [Orvane] Posting %1 keyDown + keyUp (front: %2)")
                                      .arg(label, front.className)));
    }
    EXPECT_TRUE(log->entries.contains(
        "INFO [Orvane] Paste delivered: XTerm fetched the PRIMARY selection after Shift+Insert"));

    // Without a text of ours to put on PRIMARY, Shift+Insert would paste whatever was selected last.
    clipboard.primaryCanBeOffered = false;
    effects.clear();
    // XTerm is still in front from the last row. That row logged no warning, so the one expected
    // below comes from this call.
    EXPECT_FALSE(run(paste.simulatePaste()));
    EXPECT_TRUE(effects.filter("chord").isEmpty());
    EXPECT_EQ(
        log->withLevel("WARN"),
        QStringList{"WARN [Orvane] Could not put the clipboard's text on the PRIMARY selection for XTerm"});
}

// A compositor that bridges the clipboard to its own windows fetches every new selection itself; with no
// window we can see in front, such a fetch must not pass for the paste. Nor is our own window a target.
TEST_F(PasteSimulatorTest, WithNoOtherWindowInFrontNoChordIsSentAndThePasteIsNotConfirmed)
{
    const QList<std::pair<std::optional<WindowInfo>, QString>> cases{
        {std::nullopt, "WARN [Orvane] Paste not confirmed: no window in front that the paste could reach"},
        {kOurWindow, "WARN [Orvane] Paste not confirmed: Orvane's own window is in front"},
    };
    // Supplies a fetch as soon as a chord goes out. If a chord were sent in one of these cases,
    // the paste would look delivered and the checks below would fail.
    input.onChord = [this] { clipboard.fetch(); };
    for (const auto &[front, warning] : cases) {
        SCOPED_TRACE(warning.toStdString());
        windows.active = front;
        effects.clear();
        log->entries.clear();

        EXPECT_FALSE(run(paste.simulatePaste()));

        EXPECT_TRUE(effects.filter("chord").isEmpty());
        EXPECT_EQ(log->withLevel("WARN"), QStringList{warning});
    }
}

TEST_F(PasteSimulatorTest, WithoutARememberedAppThePasteGoesToWhateverIsInFront)
{
    // The first paste uses up the remembered editor, which leaves the second with no target.
    rememberEditorThenFocusBrowser();
    EXPECT_TRUE(run(paste.restoreAndPaste()));
    log->entries.clear();
    effects.clear();

    // The second paste has nothing left to restore.
    EXPECT_TRUE(run(paste.restoreAndPaste()));
    EXPECT_EQ(log->entries.first(), "INFO [Orvane] No previous app to restore");
    EXPECT_FALSE(effects.join(' ').contains("activate"));
    EXPECT_TRUE(effects.contains("chord ctrl+v"));
}

TEST_F(PasteSimulatorTest, ARestoreThatNeverSucceedsWarnsWithTheFrontAppAndStillPastes)
{
    rememberEditorThenFocusBrowser();
    input.activationsUntilFront = 0; // the remembered window has gone

    EXPECT_TRUE(run(paste.restoreAndPaste()));

    // One activation comes before the first check, and each check that fails is followed by
    // another. With activationsUntilFront at 2 that makes two activations for two attempts; here
    // it is one more than the number of attempts.
    EXPECT_EQ(effects.filter("activate").size(), 1 + PasteSimulator::kRestoreAttempts);
    EXPECT_EQ(log->withLevel("WARN"),
              QStringList{"WARN [Orvane] WARNING: Failed to restore app. Current front: firefox"});
    // Giving up on the restore does not lose the text: it goes to the browser that is in front,
    // and that browser's fetch makes the result true.
    EXPECT_TRUE(log->entries.contains("INFO [Orvane] Posting Ctrl+V keyDown + keyUp (front: firefox)"));
}

TEST_F(PasteSimulatorTest, ACaptureWhileAPasteIsUnderWayIsNotForgotten)
{
    rememberEditorThenFocusBrowser();
    // A QCoro task starts running when it is called and returns at its first wait. The capture
    // below therefore falls in the middle of the paste, before run takes it to its end.
    auto pasting = paste.restoreAndPaste();
    // A new dictation starts while the previous one is still being pasted.
    windows.active = kTerminal;
    paste.captureFrontmostApp();
    run(std::move(pasting));
    // The end of the older paste must not clear the newer target, or the second dictation would
    // have nowhere to return to.
    EXPECT_EQ(paste.previousApp(), kTerminal);
}

TEST_F(PasteSimulatorTest, TypeTextSendsOneUserPerceivedCharacterAtATime)
{
    // An accented letter, then a thumbs-up with a skin-tone modifier (two code points, four UTF-16 units).
    const QString text = QStringLiteral("é👍🏽");
    EXPECT_TRUE(run(paste.typeText(text)));
    // Each cluster goes out in a single call, since half of a surrogate pair or a lone skin tone
    // would not give the intended character. The thumbs-up is two surrogate pairs, hence 4 units.
    EXPECT_EQ(effects.filter("type"),
              (QStringList{"type é (1 units, 200ms)", "type 👍🏽 (4 units, 200ms)"}));
    EXPECT_EQ(effects.last(), "restore caps lock");

    effects.clear();
    // Empty text counts as success and touches nothing, not even Caps Lock.
    EXPECT_TRUE(run(paste.typeText(QString())));
    EXPECT_TRUE(effects.isEmpty());

    input.failingText = {QStringLiteral("é"), QStringLiteral("b")};
    // A failed character makes the result false but does not end the typing. Had it stopped at
    // "é", the count would be 1 and not 2.
    EXPECT_FALSE(run(paste.typeText(QStringLiteral("aébc"))));
    EXPECT_EQ(log->withLevel("WARN").last(), "WARN [Orvane] typeText: 2 character(s) failed");
}

TEST_F(PasteSimulatorTest, RestoreAndTypeForgetsTheRememberedAppWhateverTheOutcome)
{
    rememberEditorThenFocusBrowser();
    input.failingText = {QStringLiteral("x")};
    EXPECT_FALSE(run(paste.restoreAndType(QStringLiteral("x"))));
    // The target is forgotten after a failure too, so the next paste does not jump back to a
    // window from an earlier dictation.
    EXPECT_EQ(paste.previousApp(), std::nullopt);
    EXPECT_TRUE(log->entries.contains("INFO [Orvane] App restored after 1 attempts (50ms)"));
}

TEST_F(PasteSimulatorTest, AccessibilityIsGrantedExactlyWhenInputCanBeSent)
{
    EXPECT_TRUE(paste.hasAccessibilityPermission());
    // Changed between two calls on the same simulator, so the answer has to be asked for each time
    // and not kept from the first call.
    input.available = false;
    EXPECT_FALSE(paste.hasAccessibilityPermission());
    EXPECT_EQ(log->entries,
              (QStringList{"INFO [Orvane] Accessibility trusted: true",
                           "INFO [Orvane] Accessibility trusted: false"}));
}

} // namespace
} // namespace orvane
