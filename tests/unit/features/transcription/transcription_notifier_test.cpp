// The dictation session from start to idle: the panel following the state, the live text, the choice between
// voice command, cleanup and neither, delivery by paste or note, the history record and the return to
// idle. Failures and races have their own file.
#include "core/utils/word_diff.h"
#include "unit/features/transcription/session_test_fixture.h"

#include <QClipboard>
#include <QGuiApplication>

namespace orvane::test {
namespace {

using namespace std::chrono_literals;

// With every switch off an AI dictation skips cleanup, but voice commands still work.
constexpr AiToggles kAllOff{false, false, false, false};
constexpr AiToggles kAllOn{true, true, true, true};

TEST(TranscriptionStateTest, CopyWithKeepsWhatIsNotGivenButClearsTheError)
{
    // A failed state with several fields set, so that the copies below can show which fields
    // survive and which do not.
    const TranscriptionState failed
        = TranscriptionState{}.copyWith({.status = AppStatus::error,
                                         .finalText = QStringLiteral("kept"),
                                         .error = TranscriptionError::transcriptionFailed(),
                                         .activeDictationMode = DictationMode::raw});

    const TranscriptionState next = failed.copyWith({.partialText = QStringLiteral("live")});
    // The error is the exception among the fields: a copy drops it unless it is given again, so an
    // old failure cannot cling to later states. The status stays error, since it was not given.
    EXPECT_EQ(next.error, std::nullopt);
    EXPECT_EQ(next.status, AppStatus::error);
    EXPECT_EQ(next.finalText, QStringLiteral("kept"));
    EXPECT_EQ(next.partialText, QStringLiteral("live"));
    EXPECT_EQ(next.activeDictationMode, DictationMode::raw);

    EXPECT_EQ(failed.copyWith({.error = TranscriptionError::authenticationExpired()}).error,
              TranscriptionError::authenticationExpired());
    // The application's name is replaced, also by absent, only when asked to.
    const TranscriptionState named = failed.copyWith({.appName = QStringLiteral("Mail"), .setAppName = true});
    EXPECT_EQ(named.copyWith({}).appName, QStringLiteral("Mail"));
    // An absent name is a valid value, so leaving it out cannot also mean "clear it". The flag
    // tells the two apart: without it "Mail" stays, with it and no name the field becomes absent.
    EXPECT_EQ(named.copyWith({.setAppName = true}).appName, std::nullopt);
}

TEST_F(SessionTest, AiDictationRunsFromStartThroughCleanupPasteAndHistoryBackToIdle)
{
    // Added before the start, because the recognizer receives the vocabulary when it is started.
    container->read(dictionaryProvider)->addTerm(QStringLiteral("Orvane"));
    llm->polishWith = [](const QString &) { return QStringLiteral("Hello there, world."); };

    start(DictationMode::aiEnhanced);
    ASSERT_EQ(state().status, AppStatus::recording);
    ASSERT_EQ(stt->starts.size(), 1);
    EXPECT_EQ(stt->starts[0].vocabulary, QStringList{QStringLiteral("Orvane")});
    EXPECT_EQ(stt->starts[0].language, QStringLiteral("en"));
    // The panel follows the state: its calls are sent without waiting, and arrive a turn later.
    ASSERT_TRUE(panelCallsEndWith(QStringLiteral("updateOverlayStatus")));
    // Fixes the order: the application in front is captured before the panel is shown, and the
    // status line can then name it.
    EXPECT_EQ(runner->methods(), (QStringList{"captureFrontmostApp", "showOverlay", "updateOverlayStatus"}));
    EXPECT_EQ(runner->statuses(), QStringList{QStringLiteral("● AI Enhanced  (Mail)")});

    // Chunks from the microphone go straight to recognition.
    mic->push(QByteArray("\x01\x02", 2));
    // The bytes are compared with no wait in between, so a chunk has to reach the recognizer
    // within the push itself.
    EXPECT_EQ(stt->audio, QByteArray("\x01\x02", 2));

    // An interim result is shown but not kept; the next result takes its place. Here "hello" gives
    // way to the final "hello there".
    stt->say(QStringLiteral("hello"), false);
    EXPECT_EQ(state().partialText, QStringLiteral("hello"));
    stt->say(QStringLiteral("hello there"));
    stt->say(QStringLiteral("wor"), false);
    // The text shown is the final words so far plus the current guess: "hello there" and "wor".
    EXPECT_EQ(state().partialText, QStringLiteral("hello there wor"));
    // A final result that arrives while the stream is being closed still belongs to the text.
    stt->lateResults = {{QStringLiteral("world"), true}};

    stop();

    // Only the two pauses of this dictation separate the statuses, and no pause is held here, so
    // the whole sequence has passed by the time stop() returns.
    EXPECT_EQ(runner->statuses(),
              (QStringList{"● AI Enhanced  (Mail)", "⏳ Processing...", "✨ Cleaning up...", "✅ Cleaned up"}));
    ASSERT_EQ(llm->polishCalls.size(), 1);
    // The late final "world" replaced the guess "wor", so the model gets the complete sentence and
    // not what was on screen at the stop.
    EXPECT_EQ(llm->polishCalls[0].text, QStringLiteral("hello there world"));
    EXPECT_EQ(llm->polishCalls[0].appName, QStringLiteral("Mail"));
    EXPECT_EQ(llm->polishCalls[0].toggles, kDefaultAiToggles);
    const QStringList methods = runner->methods();
    ASSERT_TRUE(methods.contains(QStringLiteral("showOverlayDiff")));
    // The difference is shown first, then the panel is dismissed, and the paste is the very next
    // call, so the panel is told to go before the text is pasted.
    EXPECT_LT(methods.indexOf(QStringLiteral("showOverlayDiff")),
              methods.indexOf(QStringLiteral("dismissOverlay")));
    EXPECT_EQ(methods.indexOf(QStringLiteral("dismissOverlay")) + 1,
              methods.indexOf(QStringLiteral("restoreAndPaste")));
    EXPECT_EQ(runner->pastedTexts, QStringList{QStringLiteral("Hello there, world.")});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Hello there, world."));
    // The 3000 ms hold the difference on screen before the paste; the 2000 ms keep the state at
    // done before idle. A pause added or swapped would show here.
    EXPECT_EQ(sleep.requested, (QList<std::chrono::milliseconds>{3000ms, 2000ms}));

    // done, then idle two seconds later with the dictation's results still shown.
    EXPECT_EQ(
        statusSteps(),
        (QList<AppStatus>{AppStatus::recording, AppStatus::processing, AppStatus::done, AppStatus::idle}));
    // Going to idle changes the status but keeps the results, so the main window can still show
    // them.
    EXPECT_EQ(state().finalText, QStringLiteral("Hello there, world."));
    EXPECT_EQ(state().rawText, QStringLiteral("hello there world"));
    EXPECT_TRUE(state().wasAiCleaned);
    EXPECT_TRUE(state().wasPasted);
    EXPECT_FALSE(state().savedAsNote);
    // The recognizer is warmed up once for the next dictation, as part of the step to idle.
    EXPECT_EQ(stt->warmUps.size(), 1);

    ASSERT_EQ(history().state().records.size(), 1);
    const TranscriptionRecord &record = history().state().records[0];
    EXPECT_EQ(record.rawText, QStringLiteral("hello there world"));
    EXPECT_EQ(record.polishedText, QStringLiteral("Hello there, world."));
    EXPECT_EQ(record.appContext, QStringLiteral("Mail"));
    EXPECT_EQ(record.mode, TranscriptionRecord::kModeAiEnhanced);

    // The numbers follow from the text: "hello there world" is 5 + 1 + 5 + 1 + 5 = 17 characters,
    // and "Hello there, world." is 19 with its comma and full stop. Only lengths are logged at
    // this level, not words.
    for (const QString &line :
         {QStringLiteral("Captured frontmost app: Mail (mode: aiEnhanced)"),
          QStringLiteral("Notifier: buffer now 17 characters"),
          QStringLiteral("Notifier: raw transcript: 17 characters"),
          QStringLiteral(
              "Running AI cleanup (toggles: fillers=true, grammar=true, restructure=false, format=false)"),
          QStringLiteral("AI cleanup applied — 17 chars → 19 chars"),
          QStringLiteral("Text pasted via simulated keystroke (aiEnhanced mode)")})
        EXPECT_TRUE(infos().contains(QStringLiteral("INFO ") + line)) << line.toStdString();

    // The dictated words reach the log only at debug level, which the file logger keeps off unless asked.
    for (const QString &entry : std::as_const(logger->entries)) {
        if (entry.startsWith(QLatin1String("DEBUG")))
            continue;
        // Compared without regard to case, so the polished "Hello there, world." would be caught
        // as well as the spoken words.
        EXPECT_FALSE(entry.contains(QStringLiteral("hello"), Qt::CaseInsensitive)
                     || entry.contains(QStringLiteral("world"), Qt::CaseInsensitive))
            << entry.toStdString();
    }
    EXPECT_TRUE(
        logger->entries.contains(QStringLiteral("DEBUG Notifier: raw transcript = \"hello there world\"")));
}

// One dictation after an optional earlier one, in each mode and with each set of switches: what the
// language model is asked, what is delivered, and whether a difference is held on screen.
struct RefineCase
{
    // Also the source of the test's name, so two cases must still differ after their spaces have
    // become underscores.
    const char *what;
    DictationMode mode;
    AiToggles toggles;
    // Delivered by a raw dictation first; empty: this is the first dictation.
    QString previous;
    QString spoken;
    int polishCalls;
    int commandCalls;
    QString finalText;
    // For a command this is the text it was applied to, not the words spoken: "make this
    // uppercase" after "dear team" gives the raw text "dear team".
    QString rawText;
    // Covers both the difference shown in the panel and the 3000 ms pause; the test expects the
    // two together or not at all.
    bool diffHeld;
};

class RefineTableTest
    : public SessionTest
    , public ::testing::WithParamInterface<RefineCase>
{
};

TEST_P(RefineTableTest, DeliversWhatTheModeAndSwitchesCallFor)
{
    const RefineCase &c = GetParam();
    // Changes one phrase only and returns all others as they came, so a case picks a changed or an
    // unchanged cleanup by the words it speaks.
    llm->polishWith = [](const QString &text) {
        return text == QStringLiteral("um send it") ? QStringLiteral("Send it.") : text;
    };
    // Works on the target and ignores the command, so "DEAR TEAM" proves that the earlier text was
    // passed on.
    llm->commandWith = [](const QString &, const QString &target) { return target.toUpper(); };
    // The earlier dictation is raw, so it asks no model and adds nothing to the call counts
    // checked below.
    if (!c.previous.isEmpty())
        dictate(c.previous, DictationMode::raw);
    setToggles(c.toggles);
    // The pauses and runner calls of the earlier dictation are dropped, so that the checks for a
    // held difference see the second one alone. The pasted texts are not cleared here, which is
    // why the last of them is compared.
    sleep.requested.clear();
    runner->calls.clear();

    dictate(c.spoken, c.mode);

    EXPECT_EQ(llm->polishCalls.size(), c.polishCalls);
    EXPECT_EQ(llm->commandCalls.size(), c.commandCalls);
    EXPECT_EQ(state().finalText, c.finalText);
    EXPECT_EQ(state().rawText, c.rawText);
    // Cleaned means that the text really changed: a model that answers with the same words, as for
    // "all good here", does not count.
    EXPECT_EQ(state().wasAiCleaned, c.finalText != c.rawText);
    EXPECT_EQ(runner->methods().contains(QStringLiteral("showOverlayDiff")), c.diffHeld);
    EXPECT_EQ(sleep.requested.contains(3000ms), c.diffHeld);
    EXPECT_EQ(runner->pastedTexts.last(), c.finalText);
}

// The cases come in pairs that differ in one thing. "make this uppercase" after "dear team" is a
// command in AI mode but plain text in raw mode, and a command-like first dictation is plain text
// because there is nothing to apply it to.
INSTANTIATE_TEST_SUITE_P(Modes, RefineTableTest,
                         ::testing::Values(RefineCase{"raw mode with every switch on asks no model",
                                                      DictationMode::raw,
                                                      kAllOn,
                                                      {},
                                                      "um send it",
                                                      0,
                                                      0,
                                                      "um send it",
                                                      "um send it",
                                                      false},
                                           RefineCase{"ai mode with every switch off asks no model",
                                                      DictationMode::aiEnhanced,
                                                      kAllOff,
                                                      {},
                                                      "um send it",
                                                      0,
                                                      0,
                                                      "um send it",
                                                      "um send it",
                                                      false},
                                           RefineCase{"a changed cleanup is shown and held",
                                                      DictationMode::aiEnhanced,
                                                      kDefaultAiToggles,
                                                      {},
                                                      "um send it",
                                                      1,
                                                      0,
                                                      "Send it.",
                                                      "um send it",
                                                      true},
                                           RefineCase{"an unchanged cleanup shows nothing and holds nothing",
                                                      DictationMode::aiEnhanced,
                                                      kDefaultAiToggles,
                                                      {},
                                                      "all good here",
                                                      1,
                                                      0,
                                                      "all good here",
                                                      "all good here",
                                                      false},
                                           RefineCase{"the first dictation is never a command",
                                                      DictationMode::aiEnhanced,
                                                      kAllOff,
                                                      {},
                                                      "make this shorter",
                                                      0,
                                                      0,
                                                      "make this shorter",
                                                      "make this shorter",
                                                      false},
                                           RefineCase{"a command applies with every switch off",
                                                      DictationMode::aiEnhanced, kAllOff, "dear team",
                                                      "make this uppercase", 0, 1, "DEAR TEAM", "dear team",
                                                      true},
                                           RefineCase{"raw mode never takes a command", DictationMode::raw,
                                                      kAllOn, "dear team", "make this uppercase", 0, 0,
                                                      "make this uppercase", "make this uppercase", false}),
                         [](const auto &info) {
                             // Test names may hold only letters, digits and underscores, so "raw
                             // mode with every switch on asks no model" becomes
                             // raw_mode_with_every_switch_on_asks_no_model.
                             std::string name = info.param.what;
                             // The cast is needed because std::isalnum is undefined for negative
                             // values, which a plain char can have.
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
                             return name;
                         });

// "Show changes before pasting": on, the rewritten text's difference is held in the panel before the
// paste; off, the paste is at once and the difference is left for the main window's result card. The
// switch is read at each dictation, so a change applies to the next one.
TEST_F(SessionTest, TheDifferenceIsHeldBeforeThePasteOnlyWhileTheUserWantsIt)
{
    llm->polishWith = [](const QString &text) {
        return text == QStringLiteral("um send it") ? QStringLiteral("Send it.") : text;
    };
    // Off, on and off again within one session: a switch read only once would fail in the second
    // pass, and one that stuck after being turned on would fail in the third.
    for (const bool show : {false, true, false}) {
        SCOPED_TRACE(show ? "shown" : "pasted at once");
        container->set(showChangesBeforePastingProvider, show);
        // Each pass has to be judged by its own pauses and calls; those of the pass before would
        // make the "off" checks fail.
        sleep.requested.clear();
        runner->calls.clear();

        dictate(QStringLiteral("um send it"));

        EXPECT_EQ(runner->pastedTexts.last(), QStringLiteral("Send it."));
        // The switch decides only whether the difference is held and shown; the pasted text is
        // "Send it." in all three passes.
        EXPECT_EQ(sleep.requested.contains(3000ms), show);
        EXPECT_EQ(runner->methods().contains(QStringLiteral("showOverlayDiff")), show);
        // The result card's comparison is there either way.
        EXPECT_TRUE(state().wasAiCleaned);
        EXPECT_EQ(state().rawText, QStringLiteral("um send it"));
    }
}

TEST_F(SessionTest, CommandsChainOnTheirOwnResultsAndUseTheWordsAsSpoken)
{
    // Without cleanup, each change to the text below can come only from a command.
    setToggles(kAllOff);
    // A trap: if snippets were expanded before the command was handled, "make this formal" would
    // become "make EXPANDED formal".
    container->read(snippetsProvider)->addSnippet(QStringLiteral("this"), QStringLiteral("EXPANDED"));
    // Adds the command's last word to the target, so the result records which commands ran and in
    // what order.
    llm->commandWith = [](const QString &command, const QString &target) {
        return target + " +" + command.split(' ').last();
    };

    // The first dictation has nothing before it and is delivered as text; it then becomes the
    // target of the next one.
    dictate(QStringLiteral("dear team"));
    EXPECT_EQ(state().finalText, QStringLiteral("dear team"));
    dictate(QStringLiteral("make this formal"));
    dictate(QStringLiteral("make this shorter"));

    ASSERT_EQ(llm->commandCalls.size(), 2);
    // Detection and the command see the words as spoken, not the snippet-expanded ones.
    EXPECT_EQ(llm->commandCalls[0].command, QStringLiteral("make this formal"));
    // The second command works on the result of the first, not on the original "dear team".
    EXPECT_EQ(llm->commandCalls[1].targetText, QStringLiteral("dear team +formal"));
    // After a command the raw text is what the command started from, so the comparison shows what
    // this last command changed.
    EXPECT_EQ(state().rawText, QStringLiteral("dear team +formal"));
    EXPECT_EQ(state().finalText, QStringLiteral("dear team +formal +shorter"));
    EXPECT_TRUE(runner->statuses().contains(QStringLiteral("🎯 Applying command...")));
    EXPECT_TRUE(runner->statuses().contains(QStringLiteral("✅ Command applied")));
    // The 17 characters are those of "make this shorter", the second command; "make this formal"
    // has 16.
    EXPECT_TRUE(infos().contains(QStringLiteral("INFO Voice command detected — executing (17 characters)")));
}

TEST_F(SessionTest, SnippetsExpandBeforeDelivery)
{
    container->read(snippetsProvider)
        ->addSnippet(QStringLiteral("my address"), QStringLiteral("1 Main Street"));
    dictate(QStringLiteral("send it to my address"), DictationMode::raw);
    // Only the snippet's trigger is replaced and the words around it stay. The dictation is raw,
    // so the expansion does not depend on AI mode.
    EXPECT_EQ(state().finalText, QStringLiteral("send it to 1 Main Street"));
    EXPECT_EQ(runner->pastedTexts, QStringList{QStringLiteral("send it to 1 Main Street")});
}

TEST_F(SessionTest, QuickNoteAppendsToTheActiveNoteOrStartsOne)
{
    // No note exists yet, so this dictation creates one, and the new note is then the active one.
    dictate(QStringLiteral("first thought"), DictationMode::quickNote);
    ASSERT_EQ(noteTexts(), QStringList{QStringLiteral("first thought")});
    dictate(QStringLiteral("second thought"), DictationMode::quickNote);

    // The second dictation joins the first on a new line of the same note.
    EXPECT_EQ(noteTexts(), QStringList{QStringLiteral("first thought\nsecond thought")});
    EXPECT_FALSE(runner->methods().contains(QStringLiteral("restoreAndPaste")));
    EXPECT_TRUE(state().savedAsNote);
    EXPECT_FALSE(state().wasPasted);
    EXPECT_EQ(runner->statuses().first(), QStringLiteral("● Quick Note  (Mail)"));
    // History counts dictations, not notes: two records stand beside the one note.
    ASSERT_EQ(history().state().records.size(), 2);
    EXPECT_EQ(history().state().records[0].mode, TranscriptionRecord::kModeQuickNote);
    EXPECT_TRUE(infos().contains(QStringLiteral("INFO Quick note mode — saved as note")));
}

TEST_F(SessionTest, AFailedPasteKeepsTheTextInANewNoteEvenWithOneActive)
{
    // An active note with text in it, which a failed paste must leave as it is.
    notes().createNote();
    notes().appendToActiveNote(QStringLiteral("older note"));
    struct Reply
    {
        const char *what;
        std::optional<bool> result;
        std::optional<QString> error;
    };
    // Three ways for a paste to fail: the runner says false, answers with nothing, or replies with
    // an error. The last case sets the result to true as well, so the error has to win over it.
    for (const Reply &reply : {Reply{"false", false, {}}, Reply{"null", std::nullopt, {}},
                               Reply{"an error reply", true, QStringLiteral("PASTE_FAILED")}}) {
        SCOPED_TRACE(reply.what);
        runner->pasteResult = reply.result;
        runner->pasteError = reply.error;
        dictate(QStringLiteral("keep me"), DictationMode::raw);
        // A failed paste does not make the dictation fail: the words are safe in a note, so the
        // session ends in idle and not in error.
        EXPECT_EQ(state().status, AppStatus::idle);
        EXPECT_TRUE(state().savedAsNote);
        EXPECT_FALSE(state().wasPasted);
        EXPECT_EQ(noteTexts().first(), QStringLiteral("keep me"));
    }
    EXPECT_EQ(noteTexts().last(), QStringLiteral("older note"));
    // The older note plus one new note for each of the three replies. Appending to the active
    // note, or to the note of the pass before, would give fewer.
    EXPECT_EQ(noteTexts().size(), 4);
    EXPECT_EQ(infos().count(QStringLiteral("INFO Paste failed — auto-saved as note")), 3);
}

TEST_F(SessionTest, NothingRecognisedEndsIdleWithoutPasteOrHistory)
{
    start(DictationMode::raw);
    // A guess made only of spaces counts as nothing recognised; the transcript is logged with 0
    // characters.
    stt->say(QStringLiteral("   "), false);
    stop();

    EXPECT_EQ(state().status, AppStatus::idle);
    EXPECT_EQ(state().finalText, QString());
    EXPECT_TRUE(panelCallsEndWith(QStringLiteral("dismissOverlay")));
    EXPECT_FALSE(runner->methods().contains(QStringLiteral("restoreAndPaste")));
    EXPECT_TRUE(history().state().records.isEmpty());
    // An empty dictation still ends normally, so the recognizer is warmed up for the next one,
    // unlike after an error.
    EXPECT_EQ(stt->warmUps.size(), 1);
    EXPECT_TRUE(infos().contains(QStringLiteral("INFO Notifier: raw transcript: 0 characters")));
}

TEST_F(SessionTest, ANewDictationWithinTwoSecondsIsNotSentToIdle)
{
    // The first dictation is now at done, and its stop is still waiting in the held 2 s pause.
    stopIntoTheIdleStep();

    // A start is accepted at done, unlike during processing: the text has been delivered and only
    // the return to idle is left.
    start(DictationMode::raw);
    ASSERT_EQ(state().status, AppStatus::recording);
    // The first dictation's pause ends now, while the second one records. Its step to idle has to
    // notice that and do nothing.
    sleep.releaseAll();
    spinFor(20ms);

    EXPECT_EQ(state().status, AppStatus::recording);
    // The warm-up belongs to the step to idle, so it is skipped together with it.
    EXPECT_EQ(stt->warmUps.size(), 0);
}

TEST_F(SessionTest, OverlayStopEndsTheDictationAndCopyLeavesTheClipboardToThePanel)
{
    start(DictationMode::raw);
    stt->say(QStringLiteral("copy me"));
    // The panel has put what it shows on the clipboard before it reports the press; the app copies
    // nothing a second time.
    QGuiApplication::clipboard()->setText(QStringLiteral("the panel's copy"));
    EXPECT_EQ(runToEnd(runner->pressCopy()), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return infos().contains(QStringLiteral("INFO Text copied from overlay")); }));
    // The clipboard was given a text other than the dictated "copy me", so a second copy made by
    // the app would show here.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the panel's copy"));

    // The panel's stop button goes through the same ending as any other stop. The press returns
    // before the dictation is over, hence the wait for idle.
    EXPECT_EQ(runToEnd(runner->pressStop()), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return state().status == AppStatus::idle; }));
    EXPECT_EQ(runner->pastedTexts, QStringList{QStringLiteral("copy me")});
}

TEST_F(SessionTest, ThePanelFollowsTheStateThroughADictationAndAFailure)
{
    llm->polishWith = [](const QString &) { return QStringLiteral("Hello there."); };
    // Every panel call, with what it carries, as the runner receives it.
    const auto panelCalls = [&] {
        // Turns each panel call into one line, such as "updateOverlayText um hello". Calls without
        // "Overlay" in their name, like the capture and the paste, are left out.
        QStringList shown;
        for (const auto &call : std::as_const(runner->calls)) {
            if (!call.method.contains(QLatin1String("Overlay")))
                continue;
            const QVariantMap arguments = call.arguments.toMap();
            QString line = call.method;
            for (const QString &key : {QStringLiteral("status"), QStringLiteral("text")}) {
                if (arguments.contains(key))
                    line += QLatin1Char(' ') + arguments.value(key).toString();
            }
            // A difference is reduced to its number of segments, which is enough to tell that the
            // right one was sent.
            if (arguments.contains(QStringLiteral("segments")))
                line += QStringLiteral(" %1 segments")
                            .arg(arguments.value(QStringLiteral("segments")).toList().size());
            shown << line;
        }
        return shown;
    };

    start();
    EXPECT_EQ(state().phase, DictationPhase::recording);
    stt->say(QStringLiteral("um hello"), false);
    stt->say(QStringLiteral("um hello there"));
    // Holding this pause stops the session just after the cleanup, so the test can look at the
    // state in a step that would otherwise pass at once.
    sleep.held = {3000ms};
    [[maybe_unused]] auto stopping = notifier->stopRecording();
    ASSERT_TRUE(waitUntil([&] { return sleep.pending() == 1; }));
    // While the difference is held, the state carries it and the panel shows it.
    EXPECT_EQ(state().step, ProcessingStep::cleanedUp);
    EXPECT_FALSE(state().diff.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return runner->methods().contains(QStringLiteral("showOverlayDiff")); }));
    sleep.releaseAll();
    ASSERT_TRUE(waitUntil([&] { return state().status == AppStatus::idle; }));
    // The difference lives in the state only while it is held; by idle both it and the step have
    // been reset.
    EXPECT_TRUE(state().diff.isEmpty());
    EXPECT_EQ(state().step, ProcessingStep::none);

    // The expected number of segments comes from computeWordDiff itself, so this test does not
    // depend on how that function splits the text.
    EXPECT_EQ(
        panelCalls(),
        (QStringList{
            "showOverlay", "updateOverlayStatus ● AI Enhanced  (Mail)", "updateOverlayText um hello",
            "updateOverlayText um hello there", "updateOverlayStatus ⏳ Processing...",
            "updateOverlayStatus ✨ Cleaning up...", "updateOverlayStatus ✅ Cleaned up",
            QStringLiteral("showOverlayDiff %1 segments")
                .arg(
                    computeWordDiff(QStringLiteral("um hello there"), QStringLiteral("Hello there.")).size()),
            "dismissOverlay"}));
    EXPECT_EQ(runner->methods().last(), QStringLiteral("restoreAndPaste")) << "dismissed before the paste";

    // A failure: the panel goes when the state says error, and nothing more is sent to it.
    runner->calls.clear();
    start(DictationMode::raw);
    stt->say(QStringLiteral("lost"), false);
    stt->fail(QStringLiteral("connection lost"));
    ASSERT_TRUE(waitUntil([&] { return state().status == AppStatus::error; }));
    // Leaves time for late panel calls to arrive, so that the exact list below proves nothing
    // follows the dismissal.
    spinFor(20ms);
    EXPECT_EQ(state().phase, DictationPhase::failed);
    // The failure comes during recording, so there is no "Processing" status: the panel goes from
    // the live text straight to being dismissed.
    EXPECT_EQ(panelCalls(),
              (QStringList{"showOverlay", "updateOverlayStatus ● Raw Mode  (Mail)", "updateOverlayText lost",
                           "dismissOverlay"}));
}

TEST_F(SessionTest, AnEngineThatAnswersAtTheStopShowsListeningThenDeliversItsWords)
{
    // Makes the scripted recognizer behave like an engine that has no words until the stop; its
    // one result comes as a late one, while the stream is being closed.
    stt->wordsWhileRecording = false;
    stt->lateResults = {SttResult{.transcript = QStringLiteral("sent at the stop"), .isFinal = true}};
    start(DictationMode::raw);
    // The state carries this from the start, before any result, so the panel can show the hint in
    // place of live text.
    EXPECT_TRUE(state().wordsAtStopOnly);
    const auto textsShown = [&] {
        QStringList texts;
        for (const auto &call : std::as_const(runner->calls)) {
            if (call.method == QLatin1String("updateOverlayText"))
                texts << call.arguments.toMap().value(QStringLiteral("text")).toString();
        }
        return texts;
    };
    // The hint is sent without waiting, so it may arrive after start() has returned.
    ASSERT_TRUE(waitUntil([&] { return !textsShown().isEmpty(); }));
    EXPECT_EQ(textsShown(), QStringList{QStringLiteral("Listening... your words appear when you stop.")});

    stop();
    EXPECT_EQ(state().finalText, QStringLiteral("sent at the stop"));
    EXPECT_TRUE(state().wasPasted);

    // The next dictation on a streaming engine shows its words again.
    stt->wordsWhileRecording = true;
    start(DictationMode::raw);
    // The flag is set afresh for each dictation, so a change of engine takes effect at the next
    // start.
    EXPECT_FALSE(state().wordsAtStopOnly);
    stop();
}

TEST_F(SessionTest, AsSessionControlsItReportsEachStatusChangeOnce)
{
    // The same session as `notifier`, used only through its narrower interface.
    SessionControls &controls = *container->read(transcriptionProvider);
    QList<AppStatus> seen;
    controls.onStatusChanged(notifier.get(), [&](AppStatus status) { seen << status; });

    EXPECT_EQ(runToEnd(controls.startRecording(DictationMode::raw)), std::nullopt);
    EXPECT_EQ(controls.status(), AppStatus::recording);
    // These two results change the text but not the status, so they must not reach the status
    // listener.
    stt->say(QStringLiteral("one"), false);
    stt->say(QStringLiteral("one two"));
    EXPECT_EQ(runToEnd(controls.stopRecording()), std::nullopt);

    EXPECT_EQ(
        seen,
        (QList<AppStatus>{AppStatus::recording, AppStatus::processing, AppStatus::done, AppStatus::idle}));
}

TEST_F(SessionTest, ToggleStartsAiDictationStopsRecordingAndLeavesProcessingAlone)
{
    EXPECT_EQ(runToEnd(notifier->toggleRecording()), std::nullopt);
    ASSERT_EQ(state().status, AppStatus::recording);
    // A toggle names no mode, so the session chooses the AI one itself.
    EXPECT_EQ(state().activeDictationMode, DictationMode::aiEnhanced);
    stt->say(QStringLiteral("hello"));

    // Holds the pause before idle so that done can be observed. The toggle is not run to its end,
    // because it would wait for that pause.
    sleep.held = {2000ms};
    [[maybe_unused]] auto toggling = notifier->toggleRecording();
    ASSERT_TRUE(waitUntil([&] { return state().status == AppStatus::done; }));
    sleep.releaseAll();
    ASSERT_TRUE(waitUntil([&] { return state().status == AppStatus::idle; }));
    // From idle the toggle starts again, which completes the cycle of start, stop and start.
    EXPECT_EQ(runToEnd(notifier->toggleRecording()), std::nullopt);
    EXPECT_EQ(state().status, AppStatus::recording);
}

TEST_F(SessionTest, TeardownReleasesMicrophoneAndRecognitionAndStopsTheIdleStep)
{
    stopIntoTheIdleStep();

    // Disposed while the idle step still sleeps; the release on the next line then wakes that step
    // in a session that has ended. The fixture's teardown calls dispose() once more, so a second
    // call has to be harmless.
    container->dispose();
    sleep.releaseAll();
    // The microphone and the recognizer are released a little after dispose() has returned, so the
    // test waits for both.
    ASSERT_TRUE(waitUntil([&] { return stt->disposed && mic->disposed; }));
    spinFor(20ms);
    // The fixture still holds the notifier, so its state can be read after the container is gone.
    // It stays at done because the woken step must no longer change it, and no warm-up follows
    // either.
    EXPECT_EQ(notifier->state().status, AppStatus::done);
    EXPECT_TRUE(stt->warmUps.isEmpty());
}

} // namespace
} // namespace orvane::test
