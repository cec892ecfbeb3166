// The notes page driven as a person would, over the real notes store and dictation session of the
// main window.
#include "../../history/ui/library_page_fixture.h"

#include "core/settings/settings_registry.h"
#include "features/notes/ui/note_editor.h"
#include "features/notes/ui/notes_list.h"
#include "features/notes/ui/quick_notes_screen.h"
#include "support/store_write_counter.h"
#include "ui/controls/plain_text_editor.h"

#include <QFile>

namespace orvane::test {
namespace {

using namespace std::chrono_literals;

class QuickNotesScreenTest : public LibraryPageTest
{
protected:
    // Null when the page that opened is of another type, so callers check the result before they
    // go on.
    QuickNotesScreen *openNotes() { return qobject_cast<QuickNotesScreen *>(openPage(AppText::quickNotes)); }
    // Null while no editor is shown, which is how the tests tell the empty and unselected states
    // from an open note.
    PlainTextEditor *editor() const
    {
        return findShown<PlainTextEditor>(window.get(), appText(AppText::quickNote));
    }
    // Gives an empty text when no note is active, so it can be polled in a wait without a check
    // first.
    QString activeContent() { return notes().state().activeNote().value_or(Note{}).content; }
    QString storePath() const { return dir.filePath(QStringLiteral("preferences.sqlite")); }
    // The note's content as the next start would read it, through a store opened afresh.
    std::optional<QString> storedContent(const QString &id) const
    {
        // Reads the file through a store of its own, so text the page still holds back is not
        // seen.
        const NotesRepository reopened(std::make_shared<PreferenceStore>(storePath(), logger, clock), logger,
                                       clock, dir.path());
        for (const Note &stored : reopened.loadNotes()) {
            if (stored.id == id)
                return stored.content;
        }
        return std::nullopt;
    }
    // A note made from the page, with `text` typed into it.
    void newNoteWithText(const QString &text)
    {
        // The new note becomes the active one and its editor opens empty, so the typed text is its
        // whole content. A failed assertion here ends this helper, not the test that called it.
        click(appText(AppText::newNote));
        ASSERT_NE(editor(), nullptr);
        QTest::keyClicks(editor(), text);
    }
};

TEST_F(QuickNotesScreenTest, WithNoNotesItOffersToCreateOneAndThenShowsItsEditor)
{
    ASSERT_NE(openNotes(), nullptr);
    EXPECT_NE(label(appText(AppText::quickNotesEmptyMessage)), nullptr);
    EXPECT_EQ(editor(), nullptr);
    keepPicture(QStringLiteral("notes-empty"));

    // The empty state's own button, not the header's.
    const auto buttons = window->findChildren<QAbstractButton *>();
    // Both buttons carry the same text, so the loop keeps the last visible match, which is the one
    // in the empty state.
    QAbstractButton *action = nullptr;
    for (QAbstractButton *button : buttons) {
        if (button->isVisibleTo(window.get()) && button->text() == appText(AppText::newNote))
            action = button;
    }
    clickWidget(action);
    ASSERT_EQ(notes().state().notes.size(), 1);
    ASSERT_NE(editor(), nullptr);
    EXPECT_NE(label(appText(AppText::untitledNote)), nullptr);
    EXPECT_EQ(editor()->placeholderText(), appText(AppText::startDictatingToCreateANote));
}

TEST_F(QuickNotesScreenTest, TypedTextReachesTheStoreAndADictatedAdditionFollowsItWithTheCursorAtTheEnd)
{
    ASSERT_NE(openNotes(), nullptr);
    newNoteWithText(QStringLiteral("Typed first"));
    EXPECT_EQ(activeContent(), QStringLiteral("Typed first"));
    EXPECT_NE(label(QStringLiteral("Typed first")), nullptr); // the list's title follows

    // A dictation while the cursor sits inside the typed text: the typed text stays.
    QTextCursor cursor = editor()->textCursor();
    // Three characters in, between "Typ" and "ed". An addition put in at the cursor would split
    // the word.
    cursor.setPosition(3);
    editor()->setTextCursor(cursor);
    // Goes to the notifier directly, past the editor, which has to pick up the change by itself.
    notes().appendToActiveNote(QStringLiteral("then dictated"));
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Typed first\nthen dictated"));
    EXPECT_EQ(editor()->textCursor().position(), editor()->toPlainText().size());

    // Typing goes on from there and is passed on; the next addition lands after it, cursor at the end.
    QTest::keyClicks(editor(), QStringLiteral(" and typed"));
    EXPECT_EQ(activeContent(), QStringLiteral("Typed first\nthen dictated and typed"));
    notes().appendToActiveNote(QStringLiteral("again"));
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Typed first\nthen dictated and typed\nagain"));
    EXPECT_EQ(editor()->textCursor().position(), editor()->toPlainText().size());
}

TEST_F(QuickNotesScreenTest, TypingIsStoredOnceItPauses)
{
    ASSERT_NE(openNotes(), nullptr);
    click(appText(AppText::newNote));
    ASSERT_NE(editor(), nullptr);
    const QString id = notes().state().activeNoteId.value();
    // Made once the note exists, so the write of its creation is not counted.
    const StoreWriteCounter writes(storePath(), settings::notes.key);

    QTest::keyClicks(editor(), QStringLiteral("Typed in one burst"));
    EXPECT_EQ(activeContent(), QStringLiteral("Typed in one burst"));
    EXPECT_EQ(writes.count(), 0) << "not a write per key";
    ASSERT_TRUE(waitUntil([&] { return writes.count() > 0; }, 3s));
    // One more full delay and a margin: a second save still on its way would be counted by then.
    spinFor(NotesNotifier::kTypingSaveDelay + 100ms);
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(storedContent(id), QStringLiteral("Typed in one burst"));
}

TEST_F(QuickNotesScreenTest, TextTypedJustBeforeThePageGoesIsStored)
{
    // The order matters: destroying the window has to come last, because the other cases and the
    // start of a round use it.
    const struct
    {
        const char *what;
        std::function<void()> leave;
    } cases[] = {
        {"Back", [this] { click(appText(AppText::back)); }},
        {"the window closed", [this] { window->close(); }},
        {"the window destroyed", [this] { window.reset(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the previous round: the page may still be open under a closed window, and a
        // closed window has to be shown again.
        stack->popToRoot();
        window->show();
        ASSERT_NE(openNotes(), nullptr);
        click(appText(AppText::newNote));
        ASSERT_NE(editor(), nullptr);
        // Taken before leaving, so that the note can still be looked up in the store afterwards.
        const QString id = notes().state().activeNoteId.value();
        QTest::keyClicks(editor(), QStringLiteral("typed last"));

        c.leave();
        // Read straight after leaving, without waiting, so the text has to be stored by the
        // leaving itself and not by the typing delay.
        EXPECT_EQ(storedContent(id), QStringLiteral("typed last"));
    }
}

TEST_F(QuickNotesScreenTest, TheRecordButtonDictatesIntoTheActiveNote)
{
    ASSERT_NE(openNotes(), nullptr);
    newNoteWithText(QStringLiteral("Shopping"));
    click(appText(AppText::startRecording));
    // Recording starts asynchronously, and the button offers to stop only once the status has
    // changed.
    ASSERT_TRUE(waitUntil([&] { return state().status == AppStatus::recording; }));
    ASSERT_NE(button(appText(AppText::stopRecording)), nullptr);
    EXPECT_EQ(state().activeDictationMode, DictationMode::quickNote);

    stt->say(QStringLiteral("eggs and butter"));
    click(appText(AppText::stopRecording));
    // The text arrives some time after the stop. Waiting for a change, not for the expected text,
    // lets the next check show what came instead.
    ASSERT_TRUE(waitUntil([&] { return activeContent() != QStringLiteral("Shopping"); }));
    EXPECT_EQ(activeContent(), QStringLiteral("Shopping\neggs and butter"));
    EXPECT_EQ(editor()->toPlainText(), activeContent());
    // The dictation went into the note that was open and did not make one of its own.
    EXPECT_EQ(notes().state().notes.size(), 1);
}

TEST_F(QuickNotesScreenTest, DeletingTheActiveNoteLeavesTheOthersAndAsksToDictate)
{
    ASSERT_NE(openNotes(), nullptr);
    newNoteWithText(QStringLiteral("Older note"));
    // Made last, so this is the active note and the one the delete button acts on.
    newNoteWithText(QStringLiteral("Newer note"));

    click(appText(AppText::deleteNote));
    // Declining the question must leave both notes in place.
    answerDialog(false);
    EXPECT_EQ(notes().state().notes.size(), 2);

    click(appText(AppText::deleteNote));
    answerDialog(true);
    ASSERT_EQ(notes().state().notes.size(), 1);
    // A note is left but none is chosen, so the page shows this prompt in place of an editor until
    // a row is clicked.
    EXPECT_NE(label(appText(AppText::startDictatingToCreateANote)), nullptr);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_NE(label(QStringLiteral("Older note")), nullptr);
    // Only the active note offers a delete icon.
    EXPECT_EQ(button(appText(AppText::deleteNote)), nullptr);

    clickWidget(findShown<QWidget>(window.get(), QStringLiteral("Older note")));
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->toPlainText(), QStringLiteral("Older note"));
}

TEST_F(QuickNotesScreenTest, AnExportIsAnnouncedOncePerSaveAndShowRevealsTheFile)
{
    ASSERT_NE(openNotes(), nullptr);
    newNoteWithText(QStringLiteral("Plans for spring"));
    click(appText(AppText::saveAsMd));
    // The file name starts with the title in lower case, its spaces turned into underscores.
    ASSERT_TRUE(snackbarText().startsWith(QStringLiteral("Note saved: plans_for_spring_")));
    EXPECT_TRUE(snackbarText().endsWith(QStringLiteral(".md")));
    // The path is cleared once it has been announced. Were it kept, reopening the page could
    // announce it again, and a second save to the same path would look like no change.
    ASSERT_TRUE(waitUntil([&] { return !notes().state().lastSavedPath; }));
    keepPicture(QStringLiteral("notes-saved-notice"));
    // Counts every snackbar in the window, so a second one stacked on the first would be noticed.
    EXPECT_EQ(window->findChildren<AppSnackbar *>().size(), 1);

    click(appText(AppText::show));
    ASSERT_TRUE(waitUntil([&] { return revealer.revealed.size() == 1; }));
    EXPECT_TRUE(QFile::exists(revealer.revealed.first()));

    // Back on the main screen nothing is announced again; the same file saved again is announced again.
    click(appText(AppText::back));
    EXPECT_EQ(snackbarText(), QString());
    ASSERT_NE(openNotes(), nullptr);
    // From here on showing the file fails, and the page has to say so instead of staying silent.
    revealer.succeeds = false;
    click(appText(AppText::saveAsMd));
    ASSERT_TRUE(snackbarText().startsWith(QStringLiteral("Note saved: plans_for_spring_")));
    click(appText(AppText::show));
    ASSERT_TRUE(waitUntil([&] { return snackbarText() == appText(AppText::couldNotOpenFolder); }));
}

TEST_F(QuickNotesScreenTest, AFailedExportIsShownInWordsOnThePageAndOnTheMainScreen)
{
    // A file where the export folder should be: the folder cannot be made.
    QFile blocker(dir.filePath(QStringLiteral("Orvane")));
    // Opening for writing creates the file, which then occupies the name the folder needs.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ASSERT_NE(openNotes(), nullptr);
    newNoteWithText(QStringLiteral("Cannot be written"));
    click(appText(AppText::saveAsTxt));
    // The snackbar carries the app's own wording for the failure, not the text of a system error.
    EXPECT_EQ(snackbarText(), appText(AppText::noteNotExported));
}

TEST_F(QuickNotesScreenTest, WideTheControlsShareOneRowNarrowTheSaveButtonsGoBelow)
{
    ASSERT_NE(openNotes(), nullptr);
    newNoteWithText(QStringLiteral("Layout check"));
    QTest::keyClick(editor(), Qt::Key_Return);
    QTest::keyClicks(editor(), QStringLiteral("with a second line"));
    // The widths lie on both sides of the point where the controls break into two rows, with 900
    // and 760 as the nearest pair.
    struct Case
    {
        int windowWidth;
        bool oneRow;
        const char *picture;
    };
    for (const Case &c : {Case{1100, true, "notes-editor-wide"}, Case{900, true, nullptr},
                          Case{760, false, nullptr}, Case{560, false, "notes-editor-narrow"}}) {
        SCOPED_TRACE(c.windowWidth);
        window->resize(c.windowWidth, 720);
        // Lets the event loop run so that the new layout is in place before anything is measured.
        spinFor(20ms);
        // 28 % of the page, from 200 to 250 wide.
        const int share = static_cast<int>(stack->top()->width() * QuickNotesScreen::kListShare);
        // At 28 %, a page 760 wide gives 212, which is used as it is. One 560 wide gives 156 and
        // is raised to 200, and one 1100 wide gives 308 and is held at 250.
        EXPECT_EQ(stack->top()->findChild<NotesList *>()->width(), std::clamp(share, 200, 250));
        const QWidget *record = button(appText(AppText::startRecording));
        const QWidget *save = button(appText(AppText::saveAsTxt));
        ASSERT_NE(record, nullptr);
        ASSERT_NE(save, nullptr);
        // Positions are taken in window coordinates, because the two buttons may sit in different
        // parents. Middles are compared, not tops, so buttons of unequal height still count as one
        // row.
        const int recordMiddle = record->mapTo(window.get(), record->rect().center()).y();
        const int saveMiddle = save->mapTo(window.get(), save->rect().center()).y();
        EXPECT_EQ(std::abs(recordMiddle - saveMiddle) < 4, c.oneRow);
        // The break depends on the editor's own width, which is what the list leaves over.
        // Changing the list's share or its limits therefore also moves the window width at which
        // the rows split.
        EXPECT_EQ(stack->top()->findChild<NoteEditor *>()->width() >= NoteEditor::kOneRowWidth, c.oneRow);
        if (c.picture)
            keepPicture(QString::fromUtf8(c.picture));
    }
}

} // namespace
} // namespace orvane::test
