/*
 * Drives the main window by clicking its buttons and feeding it scripted speech, then checks the
 * application state and what the widgets show. A dictation goes from `stt->say()` through the
 * notifier's state to the result card and the floating bar. Waits named in `sleep.held` stay
 * pending until released, which keeps a passing state such as `done` in place while it is
 * inspected. Work that finishes in the event loop is polled for with `waitUntil()`. The Wayland
 * and update tests use fixtures of their own, because their options go in at construction, and the
 * banner's states are checked from a table without a main window.
 */
#include "main_screen_fixture.h"

#include "core/channels/channel_names.h"
#include "features/settings/ui/settings_screen.h"
#include "features/transcription/ui/diff_view.h"
#include "features/transcription/ui/floating_bar.h"
#include "features/transcription/ui/live_text_view.h"
#include "features/transcription/ui/record_button.h"
#include "features/transcription/ui/result_card.h"
#include "features/transcription/ui/update_banner.h"

#include "../../../services/update/update_rig.h"
#include "core/utils/qt_one_shot_timer.h"
#include "services/update/update_providers.h"
#include "ui/l10n/app_localizations.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QProgressBar>
#include <QScrollBar>
#include <QTabBar>

namespace orvane::test {
namespace {

// Words differ, not only their case: the comparison ignores case.
const QString kSpoken = QStringLiteral("um we ship friday");
// Against the spoken words, "um" is gone, "on" is new and "friday" has gained a full stop, so the
// rewrite always leaves something to show as a change.
const QString kPolished = QStringLiteral("we ship on friday.");

// Needs a window whose tree holds a ResultCard. The card is looked up on each call, so the answer
// is the view at that moment.
ResultCard::View cardView(const QWidget &window)
{
    return window.findChild<ResultCard *>()->view();
}

// The reference points into the window's widget tree, so it must not be kept past
// `window.reset()`.
const FloatingBar &bar(const QWidget &window)
{
    return *window.findChild<FloatingBar *>();
}

class TranscriptionScreenTest : public MainScreenTest
{
protected:
    // An AI Enhanced dictation the language model rewrites, ending in `done`, held there.
    void dictateRewritten()
    {
        // The toggles, the model's reply and the held wait are all in place before the dictation
        // starts, so none of them can arrive too late for it.
        setToggles({.removeFillers = true, .fixGrammar = true});
        llm->polishWith = [](const QString &) { return kPolished; };
        // This is the wait between `done` and the return to idle. A test that wants to move on
        // calls `sleep.releaseAll()`.
        sleep.held = {std::chrono::milliseconds(2000)};
        start();
        stt->say(kSpoken);
        // The stop is not awaited. Reaching `done` is the sign that the result is there, and the
        // next line polls for it.
        [[maybe_unused]] auto stopping = notifier->stopRecording();
        // A fatal assertion inside a helper ends only the helper, so the calling test would still
        // run its own checks after a failure here.
        ASSERT_TRUE(waitUntil([&] { return state().status == AppStatus::done; }));
    }
};

TEST_F(TranscriptionScreenTest, IdleWithNoResultShowsTheEmptyStateAndNoBar)
{
    EXPECT_EQ(cardView(*window), ResultCard::View::empty);
    EXPECT_NE(label(QStringLiteral("No transcriptions yet")), nullptr);
    EXPECT_NE(label(QStringLiteral("Press the hotkey and start speaking")), nullptr);
    EXPECT_FALSE(bar(*window).isVisible());
    // A null from `button()` or `label()` is how these tests state that something is not offered.
    EXPECT_EQ(button(QStringLiteral("Show Changes")), nullptr);
    EXPECT_EQ(label(QStringLiteral("Pasted")), nullptr);
    EXPECT_NE(button(QStringLiteral("Start recording")), nullptr);
    EXPECT_NE(label(QStringLiteral("Idle")), nullptr);
    screenshot(QStringLiteral("idle"));
}

TEST_F(TranscriptionScreenTest, LiveWordsShowInTheCardAndCutToOneLineInTheBar)
{
    start();
    const QString longWords
        = QStringLiteral("this is a long dictation that keeps going well past the width of "
                         "the strip so that only its newest words fit");
    // An interim result, not a final one, must already reach the card and the bar.
    stt->say(QStringLiteral("hello there"), /*isFinal=*/false);
    ASSERT_TRUE(waitUntil([&] { return state().partialText == QStringLiteral("hello there"); }));
    const auto *text = window->findChild<LiveTextView *>();
    EXPECT_EQ(text->text(), QStringLiteral("hello there"));
    // The card is read as soon as the state has the words, but the bar's line is waited for, as it
    // may catch up a little later.
    EXPECT_TRUE(waitUntil([&] { return bar(*window).shownLiveText() == QStringLiteral("hello there"); }));
    EXPECT_NE(label(QStringLiteral("Recording...")), nullptr);
    EXPECT_NE(label(QStringLiteral("AI Enhanced")), nullptr);

    stt->say(longWords);
    ASSERT_TRUE(waitUntil([&] { return state().partialText == longWords; }));
    // The card keeps the whole text. Only the bar shortens it.
    EXPECT_EQ(text->text(), longWords);
    ASSERT_TRUE(
        waitUntil([&] { return bar(*window).shownLiveText().endsWith(QStringLiteral("words fit")); }));
    // Taken once the bar has reached the newest words, so that the checks below all look at the
    // same string.
    const QString cut = bar(*window).shownLiveText();
    // U+2026 is the ellipsis. It stands in front because the oldest words are the ones dropped.
    EXPECT_TRUE(cut.startsWith(QChar(0x2026))) << cut.toStdString();
    EXPECT_TRUE(cut.endsWith(QStringLiteral("newest words fit")));
    // The label that shows the cut line is needed for its font: the width has to be measured with
    // the metrics it is drawn with.
    const QLabel *shown = findLabel(window.get(), cut);
    ASSERT_NE(shown, nullptr);
    EXPECT_LE(shown->fontMetrics().horizontalAdvance(cut), FloatingBar::kLiveTextWidth);
    // This also holds when the text fits without scrolling, as value and maximum are then equal.
    EXPECT_EQ(text->verticalScrollBar()->value(), text->verticalScrollBar()->maximum())
        << "the newest words stay in view";
    EXPECT_EQ(window->width(), 480) << "the strip never widens the window";
    screenshot(QStringLiteral("recording"));

    // Ends the dictation and waits for idle, so the test does not finish with a recording still
    // running.
    click(QStringLiteral("Stop recording"));
    ASSERT_TRUE(waitUntil([&] { return state().status == AppStatus::idle; }));
}

TEST_F(TranscriptionScreenTest, ARewrittenResultOpensItsChangesAndTheNextRecordingClosesThem)
{
    dictateRewritten();
    // The view is checked on the card and on the screen's own flag, since the two have to agree.
    EXPECT_EQ(cardView(*window), ResultCard::View::changes);
    EXPECT_TRUE(screen->showsChanges());
    EXPECT_EQ(button(QStringLiteral("Show Changes")), nullptr) << "already shown";
    screenshot(QStringLiteral("done-changes"));

    // Accepting everything leaves the model's wording and closes the changes. They can still be
    // opened again with the button, which is offered only now that they are closed.
    click(QStringLiteral("Accept All"));
    EXPECT_EQ(cardView(*window), ResultCard::View::text);
    EXPECT_EQ(window->findChild<LiveTextView *>()->text(), kPolished);
    click(QStringLiteral("Show Changes"));
    EXPECT_EQ(cardView(*window), ResultCard::View::changes);

    // Lets the held wait end, so the state falls back to idle. The open changes must survive that
    // step, because the result is still the latest one.
    sleep.releaseAll();
    ASSERT_TRUE(waitUntil([&] { return state().status == AppStatus::idle; }));
    EXPECT_EQ(cardView(*window), ResultCard::View::changes) << "still the last result";
    // A new recording has no words yet, so the card turns empty and the old changes must not stay
    // open over it.
    start();
    EXPECT_FALSE(screen->showsChanges());
    EXPECT_EQ(cardView(*window), ResultCard::View::empty);
}

TEST_F(TranscriptionScreenTest, TheChangesActionsPutTheChosenWordingOnTheClipboard)
{
    dictateRewritten();
    auto *diff = window->findChild<DiffView *>();
    // The segments start on the model's wording, so flipping every one of them leads back to the
    // spoken text. Segments that did not change are toggled too, and that must not alter their
    // words.
    for (qsizetype i = 0; i < diff->segments().size(); ++i)
        diff->toggle(i);
    click(QStringLiteral("Apply"));
    // The clipboard is polled, not read once, because the text may arrive after the click has
    // returned.
    EXPECT_TRUE(waitUntil([] { return QGuiApplication::clipboard()->text() == kSpoken; }))
        << QGuiApplication::clipboard()->text().toStdString();
    EXPECT_FALSE(screen->showsChanges());

    // Apply has already left the spoken words on the clipboard. Without this overwrite the check
    // after the revert would pass even if the revert copied nothing.
    QGuiApplication::clipboard()->setText(kPolished);
    click(QStringLiteral("Show Changes"));
    click(QStringLiteral("Revert to original"));
    EXPECT_TRUE(waitUntil([] { return QGuiApplication::clipboard()->text() == kSpoken; }));
    EXPECT_EQ(cardView(*window), ResultCard::View::text);
}

TEST_F(TranscriptionScreenTest, AnErrorShowsTheErrorCardWithoutOutcomeAndRetryStartsADictation)
{
    // Refusing the microphone makes the dictation fail at its start, before any words exist.
    mic->permitted = false;
    start();
    ASSERT_EQ(state().status, AppStatus::error);
    EXPECT_EQ(cardView(*window), ResultCard::View::error);
    EXPECT_NE(
        label(QStringLiteral("Microphone access is required. Please grant permission in System Settings.")),
        nullptr);
    // An error must not carry the outcome line of a result, neither the pasted one nor the copied
    // one.
    EXPECT_EQ(label(QStringLiteral("Pasted")), nullptr);
    EXPECT_EQ(label(QStringLiteral("Copied to clipboard — paste with Ctrl+V")), nullptr);
    EXPECT_NE(label(QStringLiteral("Error")), nullptr);
    screenshot(QStringLiteral("error"));

    // Permission has to be back before the click, or the retry would run into the same error.
    mic->permitted = true;
    click(QStringLiteral("Retry"));
    ASSERT_TRUE(waitUntil([&] { return state().status == AppStatus::recording; }));
    // Retry has to pick a mode by itself, and it is AI Enhanced.
    EXPECT_EQ(state().activeDictationMode, DictationMode::aiEnhanced);
}

TEST_F(TranscriptionScreenTest, TheRecordButtonStartsStopsAndDoesNothingWhileProcessing)
{
    click(QStringLiteral("Start recording"));
    ASSERT_TRUE(waitUntil([&] { return state().status == AppStatus::recording; }));
    EXPECT_NE(button(QStringLiteral("Stop recording")), nullptr);

    setToggles({.removeFillers = true});
    llm->polishWith = [](const QString &) { return kPolished; };
    // Holding the 3000 ms wait parks the dictation in processing, so the button can be examined
    // for as long as the checks take.
    sleep.held = {std::chrono::milliseconds(3000)};
    stt->say(kSpoken);
    click(QStringLiteral("Stop recording"));
    // One pending wait shows that the work has reached the held point. From here the status cannot
    // move on by itself.
    ASSERT_TRUE(waitUntil([&] { return sleep.pending() == 1; }));
    ASSERT_EQ(state().status, AppStatus::processing);
    auto *record = window->findChild<RecordButton *>();
    EXPECT_EQ(record->accessibleName(), QStringLiteral("Processing..."));
    EXPECT_FALSE(record->isEnabled());
    screenshot(QStringLiteral("processing"));

    // The click is sent straight to the widget although it is disabled, to show that it has no
    // effect.
    QTest::mouseClick(record, Qt::LeftButton);
    // Nothing is expected to change, so there is no condition to poll for. The pause gives a
    // wrongly started dictation time to show itself.
    spinFor(std::chrono::milliseconds(50));
    // The single start is the one from the first click of this test.
    EXPECT_EQ(stt->starts.size(), 1);
    EXPECT_EQ(state().status, AppStatus::processing);
}

TEST_F(TranscriptionScreenTest, EachNotePressWithAResultKeepsItInANewNote)
{
    stopIntoTheIdleStep();
    click(QStringLiteral("Quick Notes"));
    ASSERT_TRUE(waitUntil([&] { return stack->depth() == 2; }));
    // Back to the main screen, where the result is still present, so that the same button can be
    // pressed a second time.
    stack->pop();
    click(QStringLiteral("Quick Notes"));
    // Two presses on one result give two notes with the same text: the second is neither merged
    // into the first nor skipped.
    EXPECT_EQ(noteTexts(), (QStringList{QStringLiteral("one"), QStringLiteral("one")}));
    EXPECT_NE(findLabel(stack->top(), QStringLiteral("Quick Notes")), nullptr) << "the notes page is open";
}

TEST_F(TranscriptionScreenTest, TheNotePressWithoutAResultOnlyOpensTheNotes)
{
    click(QStringLiteral("Quick Notes"));
    // With nothing dictated, no note is made, not even an empty one.
    EXPECT_TRUE(noteTexts().isEmpty());
    EXPECT_EQ(stack->depth(), 2);
}

TEST_F(TranscriptionScreenTest, EachHeaderButtonOpensItsPageAndBackReturns)
{
    // The button's name is the title of the page it opens.
    for (const QString page : {"History", "Snippets", "Settings"}) {
        click(page);
        // Fatal on purpose: without the page on top there would be no Back button for the lines
        // below to press.
        ASSERT_EQ(stack->depth(), 2) << page.toStdString();
        EXPECT_NE(findLabel(stack->top(), page), nullptr) << page.toStdString();
        // Searched for in the top page and not in the whole window, because the main screen is
        // still in the stack underneath.
        QTest::mouseClick(findButton(stack->top(), QStringLiteral("Back")), Qt::LeftButton);
        // The main screen itself is on top again, so the next page starts from the same depth.
        EXPECT_EQ(stack->top(), screen);
    }
    for (const QString name : {"History", "Snippets", "Quick Notes", "Settings"})
        EXPECT_EQ(button(name)->toolTip(), name) << "icon-only buttons say what they do";
}

TEST_F(TranscriptionScreenTest, TheTraysItemsOpenTheirPageOverTheMainScreenOnce)
{
    // Taken while the window exists and called again after it is gone, as a tray menu can be used
    // at either time.
    const TrayWiring::Navigation navigation = opener->navigation();
    navigation.openSettings();
    ASSERT_EQ(stack->depth(), 2);
    QWidget *settings = stack->top();
    EXPECT_NE(findLabel(settings, QStringLiteral("Settings")), nullptr);
    navigation.openSettings();
    // The same widget is still on top, so asking for the page that is already in front does not
    // build it anew.
    EXPECT_EQ(stack->top(), settings) << "the page in front stays as the user left it";

    // Asking for a different page replaces Settings. The depth stays at 2, with the main screen
    // below.
    navigation.openNotes();
    EXPECT_EQ(stack->depth(), 2) << "one page over the main screen, not a pile";
    EXPECT_NE(findLabel(stack->top(), QStringLiteral("Quick Notes")), nullptr);

    // No expectation follows the last call: the test passes when it returns without touching the
    // destroyed window.
    window.reset();
    navigation.openSettings(); // the main screen is gone (signed out): nothing to open it on
}

TEST_F(TranscriptionScreenTest, ThePastedOutcomeAndTheNoteOutcomeWithItsExports)
{
    stopIntoTheIdleStep();
    EXPECT_NE(label(QStringLiteral("Pasted")), nullptr);
    EXPECT_NE(label(QStringLiteral("Copied to clipboard")), nullptr) << "the bar's line for a pasted result";
    // Exports belong to a result kept as a note, so a pasted one must not offer them.
    EXPECT_EQ(button(QStringLiteral("Save as .md")), nullptr);
    screenshot(QStringLiteral("done-pasted"));
    sleep.releaseAll();
    ASSERT_TRUE(waitUntil([&] { return state().status == AppStatus::idle; }));
    EXPECT_EQ(label(QStringLiteral("Pasted")), nullptr) << "only while done";

    // A paste that fails is what turns the second result into a saved note.
    runner->pasteResult = false;
    // Holds the second result in `done` as well, because its export buttons are pressed in that
    // state.
    sleep.held = {std::chrono::milliseconds(2000)};
    start(DictationMode::raw);
    stt->say(QStringLiteral("meeting notes"));
    [[maybe_unused]] auto stopping = notifier->stopRecording();
    ASSERT_TRUE(waitUntil([&] { return state().status == AppStatus::done; }));
    EXPECT_NE(label(QStringLiteral("Saved as note — find it in Quick Notes")), nullptr);
    EXPECT_NE(label(QStringLiteral("Saved to Quick Notes")), nullptr);
    EXPECT_NE(label(QStringLiteral("Saved")), nullptr);
    screenshot(QStringLiteral("saved-note"));

    click(QStringLiteral("Save as .md"));
    ASSERT_TRUE(waitUntil([&] { return snackbarText().startsWith(QStringLiteral("Note saved: ")); }));
    // Cuts off the fixed prefix: "Note saved: a.md" would leave "a.md".
    const QString fileName = snackbarText().mid(QStringLiteral("Note saved: ").size());
    EXPECT_TRUE(fileName.endsWith(QStringLiteral(".md"))) << fileName.toStdString();
    // The message names the file alone. The full path goes only to the revealer, further down.
    EXPECT_FALSE(fileName.contains(QLatin1Char('/')));
    EXPECT_TRUE(waitUntil([&] { return !notes().state().lastSavedPath; }))
        << "announced once, then forgotten";
    screenshot(QStringLiteral("note-exported"));

    click(QStringLiteral("Show"));
    ASSERT_TRUE(waitUntil([&] { return revealer.revealed.size() == 1; }));
    // The slash makes the whole file name count: for "a.md", a path ending in "data.md" would not
    // match.
    EXPECT_TRUE(revealer.revealed[0].endsWith(QLatin1Char('/') + fileName));
    EXPECT_TRUE(QFile::exists(revealer.revealed[0]));

    // From here on showing a folder fails, while saving still works.
    revealer.succeeds = false;
    click(QStringLiteral("Save as .txt"));
    // Waits until the message is about the new file, so that the next click does not land on the
    // Show of the earlier one.
    ASSERT_TRUE(waitUntil([&] { return snackbarText().endsWith(QStringLiteral(".txt")); }));
    click(QStringLiteral("Show"));
    EXPECT_TRUE(waitUntil([&] { return snackbarText() == QStringLiteral("Could not open folder"); }));
}

TEST_F(TranscriptionScreenTest, TheHotkeyHintFollowsTheRegistration)
{
    // Found once by its first text and kept, so the later checks also prove that the same label is
    // updated in place.
    auto *hint = label(QStringLiteral("Setting up hotkey..."));
    ASSERT_NE(hint, nullptr);
    // The last mode registered: an earlier failure is cleared by the next registration that succeeds.
    hotkeys.taken = {HotkeyNotifier::defaultCombo(DictationMode::quickNote).definition()};
    // An empty result means the call ended without an exception. A combination that is already
    // taken is reported through the notifier's state instead.
    EXPECT_EQ(runToEnd(container->read(hotkeyProvider)->loadAndRegisterAll()), std::nullopt);
    EXPECT_EQ(hint->text(), container->read(hotkeyProvider)->state().error.value_or(QString()));
    // Needed beside the comparison above: without an error both sides there would be empty and
    // equal.
    EXPECT_FALSE(hint->text().isEmpty());

    hotkeys.taken.clear();
    // Registers a single mode, whose success has to clear the error left by the failed one.
    EXPECT_EQ(runToEnd(container->read(hotkeyProvider)
                           ->registerCombo(HotkeyNotifier::defaultCombo(DictationMode::aiEnhanced),
                                           DictationMode::aiEnhanced)),
              std::nullopt);
    EXPECT_EQ(hint->text(), QStringLiteral("Hold Super+Shift+V to dictate from anywhere"));
}

TEST_F(TranscriptionScreenTest, OpenSettingsFromTheRunnerActsOnlyWhileTheScreenIsShown)
{
    // Opened on the runner's end of the connection, so the call arrives the way one from the
    // native side does.
    MethodChannel navigation(channel_names::kNavigation, runnerEnd);
    // The inner lambda is a temporary, and its coroutine reads `navigation` through the lambda's
    // captures. It lives only to the end of the full expression, so the task has to be finished
    // inside `runToEnd()`.
    const auto openSettings = [&] {
        return runToEnd(
            [&]() -> QCoro::Task<> { co_await navigation.invokeMethod(QStringLiteral("openSettings")); }());
    };

    window->hide();
    // The call is answered normally while the window is hidden. It is just not acted on.
    EXPECT_EQ(openSettings(), std::nullopt);
    EXPECT_EQ(stack->depth(), 1) << "the hidden window stays as it is";

    window->show();
    EXPECT_EQ(openSettings(), std::nullopt);
    ASSERT_EQ(stack->depth(), 2);
    EXPECT_NE(findLabel(stack->top(), QStringLiteral("Settings")), nullptr);
    // Settings is already on top, so a second request is answered too but adds no page.
    EXPECT_EQ(openSettings(), std::nullopt);
    EXPECT_EQ(stack->depth(), 2) << "not over another page";

    stack->pop();
    window.reset();
    // With the screen destroyed its handler is gone as well, so the caller gets an error where it
    // got a plain answer before.
    EXPECT_NE(openSettings(), std::nullopt) << "nobody answers once the screen is gone";
}

TEST_F(TranscriptionScreenTest, TheEngineInUseIsNamed)
{
    // The name is optional and is dereferenced here, so the test needs an engine to be known by
    // the time the screen is up.
    EXPECT_NE(label(QStringLiteral("Speech recognition: ") + *container->read(sttEngineNameProvider)),
              nullptr);
    // The notice about offline recognition belongs to a fallback, and no dictation has run here.
    EXPECT_EQ(label(QStringLiteral("The speech service could not be reached, so this text was recognised "
                                   "offline on this computer.")),
              nullptr);
}

// The session is handed to the base class when the fixture is built, so another kind of desktop
// needs its own fixture class and cannot be set in a test body.
class WaylandMainScreenTest : public MainScreenTest
{
protected:
    WaylandMainScreenTest()
        : MainScreenTest(Options{.wayland = {.desktop = WaylandSession::Desktop::gnome}})
    {
    }
};

TEST_F(WaylandMainScreenTest, TheWaylandNoticeShowsUntilDismissed)
{
    const QString notice = appText(AppText::waylandSession);
    // Checks the wording itself: the notice has to name the command that a desktop key can be
    // bound to.
    EXPECT_TRUE(notice.contains(QStringLiteral("orvane toggle")));
    ASSERT_NE(label(notice), nullptr);
    screenshot(QStringLiteral("wayland"));
    click(QStringLiteral("Dismiss"));
    EXPECT_EQ(label(notice), nullptr);
}

TEST_F(TranscriptionScreenTest, AnX11SessionHasNoWaylandNotice)
{
    // Both variants of the notice are ruled out, the plain one and the one for a runner that
    // pastes.
    EXPECT_EQ(label(appText(AppText::waylandSession)), nullptr);
    EXPECT_EQ(label(appText(AppText::waylandSessionPastes)), nullptr);
}

// Where the runner pastes into Wayland windows, the notice says so and leads to the key bindings.
class PastingWaylandMainScreenTest : public MainScreenTest
{
protected:
    // Sets the flag that the plain Wayland fixture leaves at its default. The choice between the
    // two notices depends on it.
    PastingWaylandMainScreenTest()
        : MainScreenTest(
            Options{.wayland = {.desktop = WaylandSession::Desktop::sway, .pastesIntoWaylandWindows = true}})
    {
    }
};

TEST_F(PastingWaylandMainScreenTest, TheNoticeSaysDictationPastesAnywhereAndOpensTheKeyBindings)
{
    const QString notice = appText(AppText::waylandSessionPastes);
    EXPECT_TRUE(notice.contains(QStringLiteral("pastes into any window")));
    EXPECT_TRUE(notice.contains(QStringLiteral("Settings → General")));
    ASSERT_NE(label(notice), nullptr);
    // The two notices exclude each other: only the one that fits the runner may be on screen.
    EXPECT_EQ(label(appText(AppText::waylandSession)), nullptr);
    screenshot(QStringLiteral("wayland-pasting"));

    click(QStringLiteral("Show key bindings"));
    spinFor(std::chrono::milliseconds(20));
    // The cast gives null when another kind of page is on top, so this checks the page's type as
    // well as fetching it.
    auto *settings = qobject_cast<SettingsScreen *>(stack->top());
    ASSERT_NE(settings, nullptr);
    const auto *tabs = settings->findChild<QTabBar *>();
    // Settings must open on the tab that holds the key bindings, not merely open.
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QStringLiteral("General"));
    EXPECT_NE(label(QStringLiteral("Desktop key bindings")), nullptr);
}

// The main screen with the real update checker, against a feed on loopback that offers 1.0.2.
class UpdateOfferScreenTest : public MainScreenTest
{
protected:
    // Delegates so that the rig exists before the base class is built. The override passed to the
    // base needs it, and `feed_` is initialised only after the base.
    UpdateOfferScreenTest()
        : UpdateOfferScreenTest(std::make_shared<UpdateRig>())
    {
    }

    // The override captures its own copy of the pointer while the base is being built. Only
    // afterwards is the parameter moved into `feed_`, so the move cannot empty the captured one.
    explicit UpdateOfferScreenTest(std::shared_ptr<UpdateRig> feed)
        : MainScreenTest(Options{
            .overrides = {updateProvider.overrideWith([feed](ProviderRef &ref) {
                // The offer is in place before the notifier exists, so its first check already
                // finds 1.0.2.
                feed->offer(R"({"version": "1.0.2", "download_url": "https://example.org/orvane.deb"})");
                auto notifier = std::make_shared<UpdateNotifier>(
                    feed->service, feed->logger, ref.read(clockProvider), &QtOneShotTimer::create);
                // The callback holds the notifier too, which keeps it alive until it has been
                // disposed.
                ref.onDispose([notifier] { notifier->dispose(); });
                return notifier;
            })}})
        , feed_(std::move(feed))
    {
    }

    std::shared_ptr<UpdateRig> feed_;
};

TEST_F(UpdateOfferScreenTest, TheBannerOffersANewerReleaseUntilLater)
{
    const QString offer = QStringLiteral("Version 1.0.2 is ready to download");
    // The offer comes in through a request to the feed, so the banner appears some time after the
    // window.
    ASSERT_TRUE(waitUntil([&] { return label(offer) != nullptr; }));
    EXPECT_NE(button(QStringLiteral("Update")), nullptr);
    screenshot(QStringLiteral("update-banner"));
    click(QStringLiteral("Later"));
    EXPECT_EQ(label(offer), nullptr);
    EXPECT_EQ(button(QStringLiteral("Update")), nullptr);
}

// One row of the table: a state for the banner and what it must then show. With `shown` false the
// test stops after the visibility check, so the fields after it are not read.
struct BannerCase
{
    // Also becomes the last part of the test's name, so it must be unique and made of letters,
    // digits or underscores.
    const char *name;
    UpdateState state;
    bool shown;
    QString line;
    // Covers Later and Update together, as the banner offers both or neither.
    bool offersButtons;
    bool showsProgress;
    // Read only when `showsProgress` is true.
    int progressMaximum;
    // Left empty, no error line is looked for. That does not assert that there is none.
    QString error;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it a
// failure would show the raw bytes of the struct.
void PrintTo(const BannerCase &c, std::ostream *out)
{
    *out << c.name;
}

class UpdateBannerStates : public testing::TestWithParam<BannerCase>
{
};

TEST_P(UpdateBannerStates, ShowWhatTheUpdateStateSays)
{
    const BannerCase &c = GetParam();
    QWidget host;
    // Owned by `host`, which deletes its children when it goes out of scope.
    auto *banner = new UpdateBanner(&host);
    banner->setState(c.state);
    // A child counts as visible only when its parents are shown, so this has to come before the
    // visibility checks.
    host.show();
    EXPECT_EQ(banner->isVisible(), c.shown);
    if (!c.shown)
        return;
    EXPECT_NE(findLabel(&host, c.line), nullptr);
    EXPECT_EQ(findButton(&host, QStringLiteral("Later")) != nullptr, c.offersButtons);
    EXPECT_EQ(findButton(&host, QStringLiteral("Update")) != nullptr, c.offersButtons);
    // The bar is expected to exist in every shown state. Only its visibility changes.
    const auto *progress = host.findChild<QProgressBar *>();
    EXPECT_EQ(progress->isVisible(), c.showsProgress);
    if (c.showsProgress) {
        EXPECT_EQ(progress->maximum(), c.progressMaximum) << "0 = busy, size unknown";
    }
    if (!c.error.isEmpty()) {
        EXPECT_NE(findLabel(&host, c.error), nullptr);
    }
}

const ReleaseInfo kRelease{QStringLiteral("1.0.2"), QStringLiteral("https://example.org/orvane.deb")};
const QString kOffer = QStringLiteral("Version 1.0.2 is ready to download");
const QString kDownloading = QStringLiteral("Downloading update...");
// Used both as the state's error and as the line looked for, so the banner has to show the text
// unchanged.
const QString kFailed = QStringLiteral("Download failed. Please try again.");

// A release alone brings up the offer, and dismissing it hides the banner although the release is
// still known. During a download the buttons give way to the bar, whose maximum is 0 without a
// progress value and `kProgressSteps` at 0.5. After a failure the offer and both buttons are back
// beside the error, so the user can try again.
INSTANTIATE_TEST_SUITE_P(
    Table, UpdateBannerStates,
    testing::Values(
        BannerCase{"nothingOffered", {}, false, {}, false, false, 0, {}},
        BannerCase{
            "dismissed", {.latestRelease = kRelease, .dismissed = true}, false, {}, false, false, 0, {}},
        BannerCase{"offered", {.latestRelease = kRelease}, true, kOffer, true, false, 0, {}},
        BannerCase{"sizeUnknown",
                   {.latestRelease = kRelease, .isDownloading = true},
                   true,
                   kDownloading,
                   false,
                   true,
                   0,
                   {}},
        BannerCase{"halfway",
                   {.latestRelease = kRelease, .isDownloading = true, .downloadProgress = 0.5},
                   true,
                   kDownloading,
                   false,
                   true,
                   UpdateBanner::kProgressSteps,
                   {}},
        BannerCase{"failed",
                   {.latestRelease = kRelease, .downloadError = kFailed},
                   true,
                   kOffer,
                   true,
                   false,
                   0,
                   kFailed}),
    [](const testing::TestParamInfo<BannerCase> &info) { return info.param.name; });

} // namespace
} // namespace orvane::test
