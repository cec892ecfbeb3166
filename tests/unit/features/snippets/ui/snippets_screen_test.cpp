// The snippets page driven as a person would, over the real snippets store on a preference file.
#include "features/snippets/data/snippet_codec.h"
#include "features/snippets/state/snippets_providers.h"
#include "features/snippets/ui/snippets_screen.h"
#include "ui/controls/app_button.h"
#include "ui/controls/app_card.h"
#include "ui/controls/app_text_field.h"
#include "ui/controls/elided_text_label.h"
#include "ui/controls/limit_badge.h"
#include "unit/features/edit_screen_fixture.h"

#include <QPlainTextEdit>

namespace orvane {
namespace {

using namespace std::chrono_literals;

// Offers two views of the list: snippets() reaches the notifier in the container, and
// storedTriggers() decodes the saved text. With both, a test can tell a change that is only in
// memory or on screen from one that reached the store.
class SnippetsScreenTest : public test::EditScreenFixture
{
protected:
    // Stores `count` snippets "trigger 1", "trigger 2"... before the page opens.
    void storeSnippets(int count, const QString &content = QStringLiteral("Some text"))
    {
        // Ids run from 1001 upwards and are distinct although the clock does not move; createdAt
        // is the same for all of them.
        QList<Snippet> snippets;
        for (int i = 1; i <= count; ++i)
            snippets.append(
                {QString::number(1000 + i), QStringLiteral("trigger %1").arg(i), content, clock_->wallNow()});
        // Written straight to the store, past the notifier and its checks. A notifier reads the
        // list when it is built, so this has to run before anything reads snippetsProvider.
        store_->setText(QStringLiteral("orvane_snippets"), SnippetCodec::encode(snippets));
    }

    SnippetsNotifier &snippets() const { return *container->read(snippetsProvider); }
    // Needs a list in the store, because the optional from getText() is dereferenced: call it
    // after storeSnippets() or after a save that worked. Text that does not decode throws.
    QStringList storedTriggers() const
    {
        QStringList triggers;
        for (const Snippet &snippet :
             SnippetCodec::decode(*store_->getText(QStringLiteral("orvane_snippets"))))
            triggers << snippet.trigger;
        return triggers;
    }
    LimitBadge &badge() const { return *page().findChild<LimitBadge *>(); }

    // Types into the open dialog's fields (replacing what they hold) and presses Save.
    static void fillAndSave(AppDialog &dialog, const QString &trigger, const QString &content)
    {
        auto *triggerField = test::findShown<QLineEdit>(&dialog, QStringLiteral("Trigger phrase"));
        auto *contentField = test::findShown<QPlainTextEdit>(&dialog, QStringLiteral("Content"));
        // A fatal assertion leaves only this helper, which has to return void for it, and the
        // calling test runs on. The dialog then stays unsaved, so the checks after the call fail
        // as well.
        ASSERT_NE(triggerField, nullptr);
        ASSERT_NE(contentField, nullptr);
        // Typing inserts at the cursor, so the old text of an edited snippet has to go first or
        // the two would be mixed.
        triggerField->clear();
        QTest::keyClicks(triggerField, trigger);
        contentField->clear();
        // Line by line: QTest types no line break, Return makes one.
        const QStringList lines = content.split(QLatin1Char('\n'));
        // "Line one\nLine two" gives two parts and one Return between them. Empty content gives a
        // single empty part, so nothing is typed and the field stays empty.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(contentField, Qt::Key_Return);
            QTest::keyClicks(contentField, lines[i]);
        }
        click(test::findButton(&dialog, QStringLiteral("Save")));
    }

    // The message under the field a screen reader calls `name`.
    static QString fieldError(AppDialog &dialog, const QString &name)
    {
        // The accessible name belongs to the editor inside the field while the message belongs to
        // the field around it, hence the search by the outer type.
        for (const AppTextField *field : dialog.findChildren<AppTextField *>()) {
            if (field->editor()->accessibleName() == name)
                return field->error();
        }
        // Records a failure without leaving, as a fatal assertion cannot be used in a function
        // that returns a value. Without it a misspelt name would return an empty string and pass
        // for "no message".
        ADD_FAILURE() << "no field " << name.toStdString();
        return {};
    }

    // Tries the one-line editor first and then the multi-line one. The second result is used
    // unchecked, so `name` has to belong to a field that is shown.
    static QString fieldText(AppDialog &dialog, const QString &name)
    {
        if (auto *line = test::findShown<QLineEdit>(&dialog, name))
            return line->text();
        return test::findShown<QPlainTextEdit>(&dialog, name)->toPlainText();
    }
};

TEST_F(SnippetsScreenTest, AnEmptyListInvitesTheFirstSnippetWhichTheDialogAdds)
{
    open<SnippetsScreen>();
    EXPECT_NE(label("No snippets yet"), nullptr);
    EXPECT_NE(label("Define trigger phrases that auto-expand into full text blocks during dictation."),
              nullptr);
    EXPECT_EQ(badge().text(), "0 / 50 snippets");
    EXPECT_EQ(badge().colour(), AppTheme::primary);
    screenshot(*stack, "snippets-empty");

    click(button("Add Snippet"));
    AppDialog *dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    // A fixed width, checked on the dialog as it is first shown.
    EXPECT_EQ(dialog->width(), 400);
    EXPECT_NE(test::findLabel(dialog, "Add Snippet"), nullptr);
    EXPECT_EQ(test::findShown<QLineEdit>(dialog, "Trigger phrase")->placeholderText(),
              "e.g. my address, my email");
    EXPECT_EQ(test::findShown<QPlainTextEdit>(dialog, "Content")->placeholderText(),
              "The text to insert when the trigger is spoken");
    screenshot(*dialog, "snippet-dialog");

    // The spaces around the trigger are typed on purpose: the stored and displayed text below is
    // the trimmed "my email".
    fillAndSave(*dialog, "  my email ", "ann@example.org");
    EXPECT_EQ(shownDialog(), nullptr);
    EXPECT_EQ(storedTriggers(), QStringList{"my email"});
    EXPECT_EQ(label("No snippets yet"), nullptr);
    EXPECT_NE(label("my email"), nullptr);
    EXPECT_EQ(badge().text(), "1 / 50 snippets");

    // The page follows the store, whoever changes it.
    clock_->advance(1ms);
    // Goes to the notifier without touching the page, which has to show the new card and count
    // without being opened again.
    ASSERT_TRUE(snippets().addSnippet("sig", "Best, Ann"));
    EXPECT_NE(label("sig"), nullptr);
    EXPECT_EQ(badge().text(), "2 / 50 snippets");
}

TEST_F(SnippetsScreenTest, ARefusedSaveKeepsTheDialogOpenWithWhatWasTyped)
{
    storeSnippets(2);
    open<SnippetsScreen>();
    struct RefusedCase
    {
        const char *what;
        QString trigger;
        QString content;
        // The card clicked to edit; the add dialog when empty.
        QString editing;
    };
    // The last case keeps the content of "trigger 1" as it was and changes only its trigger, so
    // the clash with "trigger 2" is the sole reason to refuse.
    const std::vector<RefusedCase> cases{
        {"a trigger already used, in another case", "TRIGGER 1", "x", {}},
        {"a trigger of spaces only", "   ", "x", {}},
        {"no content", "new one", "", {}},
        {"renamed onto another snippet's trigger", "Trigger 2", "Some text", "trigger 1"},
    };
    // All cases run on one page, so each has to end with its dialog closed and the stored list as
    // it was.
    for (const RefusedCase &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.editing.isEmpty())
            click(button("Add Snippet"));
        else
            click(test::findShown<AppCard>(&page(), c.editing));
        AppDialog *dialog = shownDialog();
        ASSERT_NE(dialog, nullptr);
        fillAndSave(*dialog, c.trigger, c.content);
        // Compares the pointer, so a dialog that closed and opened again as a new one would not
        // pass.
        EXPECT_EQ(shownDialog(), dialog);
        // The raw text is expected here: three spaces stay three spaces, since trimming must not
        // change what the person sees after a refusal.
        EXPECT_EQ(fieldText(*dialog, "Trigger phrase"), c.trigger);
        EXPECT_EQ(fieldText(*dialog, "Content"), c.content);
        EXPECT_EQ(storedTriggers(), (QStringList{"trigger 1", "trigger 2"}));
        click(test::findButton(dialog, "Cancel"));
        EXPECT_EQ(shownDialog(), nullptr);
    }
}

TEST_F(SnippetsScreenTest, ATextThatCouldNeverBeKeptIsNamedUnderItsFieldAndNothingIsStored)
{
    storeSnippets(1);
    open<SnippetsScreen>();
    click(button("Add Snippet"));
    AppDialog *dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    // Looked up once for all cases, because a refused save leaves this same dialog open with its
    // fields.
    auto *trigger = test::findShown<QLineEdit>(dialog, "Trigger phrase");
    auto *content = test::findShown<QPlainTextEdit>(dialog, "Content");
    struct BadCase
    {
        const char *what;
        QString trigger;
        QString content;
        QString triggerMessage;
        QString contentMessage;
    };
    const QString tooLong = QStringLiteral("This is too long: at most %1 characters.");
    const QString notAllowed = QStringLiteral("This contains characters that are not allowed.");
    // An empty message means that the field must show none. The last case breaks a different rule
    // in each field, so both messages have to appear after one press of Save.
    const std::vector<BadCase> cases{
        {"an over-long trigger", QString(101, QLatin1Char('t')), "x", tooLong.arg(100), {}},
        {"a pasted escape sequence", "red", QStringLiteral("a\u001b[31mred"), {}, notAllowed},
        {"both", QStringLiteral("bell\u0007"), QString(10001, QLatin1Char('c')), notAllowed,
         tooLong.arg(10000)},
    };
    for (const BadCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Pasted, as such text arrives.
        trigger->clear();
        trigger->insert(c.trigger);
        content->clear();
        content->insertPlainText(c.content);
        click(test::findButton(dialog, "Save"));
        EXPECT_EQ(shownDialog(), dialog);
        // This also catches a message left over from the case before: the first case marks the
        // trigger, and the second expects that mark gone and one under the content.
        EXPECT_EQ(fieldError(*dialog, "Trigger phrase"), c.triggerMessage);
        EXPECT_EQ(fieldError(*dialog, "Content"), c.contentMessage);
        // error() tells only what the field holds, so the text is also looked for among the
        // dialog's labels.
        for (const QString &message : {c.triggerMessage, c.contentMessage}) {
            if (!message.isEmpty()) {
                EXPECT_NE(test::findLabel(dialog, message), nullptr) << "shown under the field";
            }
        }
        EXPECT_EQ(storedTriggers(), QStringList{"trigger 1"});
    }
    screenshot(*dialog, "snippet-dialog-refused");
    // Mending the field takes its message away, and the snippet is then kept.
    content->clear();
    QTest::keyClicks(content, "ding");
    trigger->clear();
    QTest::keyClicks(trigger, "bell");
    // Checked before Save is pressed, so it is the editing itself that has to clear the messages
    // and not the next attempt to save.
    EXPECT_EQ(fieldError(*dialog, "Trigger phrase"), QString());
    EXPECT_EQ(fieldError(*dialog, "Content"), QString());
    EXPECT_EQ(test::findLabel(dialog, notAllowed), nullptr);
    click(test::findButton(dialog, "Save"));
    EXPECT_EQ(shownDialog(), nullptr);
    EXPECT_EQ(storedTriggers(), (QStringList{"trigger 1", "bell"}));
}

TEST_F(SnippetsScreenTest, ClickingACardEditsItInPlace)
{
    storeSnippets(3);
    open<SnippetsScreen>();
    click(test::findShown<AppCard>(&page(), "trigger 2"));
    AppDialog *dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(test::findLabel(dialog, "Edit Snippet"), nullptr);
    EXPECT_EQ(fieldText(*dialog, "Trigger phrase"), "trigger 2");
    EXPECT_EQ(fieldText(*dialog, "Content"), "Some text");

    // Its own trigger in another case is not a clash.
    fillAndSave(*dialog, "Trigger 2", "Line one\nLine two");
    EXPECT_EQ(shownDialog(), nullptr);
    // The edited snippet keeps its place in the middle and the list still has three entries, so
    // this was an update and not a removal followed by an add.
    EXPECT_EQ(storedTriggers(), (QStringList{"trigger 1", "Trigger 2", "trigger 3"}));
    // Index 1 is the second snippet. The Return key pressed in the content field has to arrive as
    // a plain line break.
    EXPECT_EQ(snippets().state().snippets[1].content, "Line one\nLine two");
    EXPECT_NE(label("Trigger 2"), nullptr);
}

TEST_F(SnippetsScreenTest, TheCloseIconDeletesOnlyOnceConfirmed)
{
    storeSnippets(2);
    open<SnippetsScreen>();
    // The button's name includes the trigger, which tells the delete buttons of the different
    // cards apart.
    QAbstractButton *close = button("Delete snippet \"trigger 1\"");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->toolTip(), "Delete snippet \"trigger 1\"");

    // The order matters: the cancelled pass has to leave "trigger 1" in place, or the second pass
    // would find nothing to delete.
    for (const bool confirm : {false, true}) {
        click(button("Delete snippet \"trigger 1\""));
        AppDialog *dialog = shownDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_NE(test::findLabel(dialog, "Delete Snippet"), nullptr);
        EXPECT_NE(test::findLabel(dialog, "Delete snippet \"trigger 1\"?"), nullptr);
        EXPECT_EQ(dialog->confirmButton()->text(), "Delete");
        // Read from the "tone" property, so this checks how the button is marked and not the
        // pixels it paints.
        EXPECT_EQ(dialog->confirmButton()->property("tone"), "destructive") << "the error red";
        click(confirm ? dialog->confirmButton() : test::findButton(dialog, "Cancel"));
        EXPECT_EQ(shownDialog(), nullptr);
        EXPECT_EQ(storedTriggers(),
                  (confirm ? QStringList{"trigger 2"} : QStringList{"trigger 1", "trigger 2"}));
    }
    EXPECT_EQ(label("trigger 1"), nullptr);
    EXPECT_EQ(badge().text(), "1 / 50 snippets");
}

TEST_F(SnippetsScreenTest, LongContentEndsItsSecondLineWithAnEllipsis)
{
    // The line break after "Dear team," ends the first line early, so all the rest has to fit on
    // the second and is long enough to be cut there.
    storeSnippets(
        3,
        QStringLiteral("Dear team,\nthank you for the meeting today. The notes follow below, with the "
                       "actions each of us took on and the dates we agreed for them."));
    open<SnippetsScreen>();
    clock_->advance(1ms);
    // A short text beside the long ones, to show that content which fits gets neither a second
    // line nor an ellipsis.
    snippets().addSnippet("addr", "1 Main St");
    screenshot(*stack, "snippets-list");
    const auto labels = page().findChildren<ElidedTextLabel *>();
    // With no labels the loop below would check nothing and the test would pass.
    ASSERT_FALSE(labels.isEmpty());
    for (const ElidedTextLabel *content : labels) {
        // Asks whether the label would be visible if the page were, so labels hidden within the
        // page are skipped whether or not the page itself is on screen.
        if (!content->isVisibleTo(&page()))
            continue;
        const QStringList lines = content->shownLines();
        SCOPED_TRACE(content->text().toStdString());
        if (content->text() == "1 Main St") {
            EXPECT_EQ(lines, QStringList{"1 Main St"});
        } else {
            // Fatal, because both lines are indexed next. U+2026 is the single ellipsis character,
            // not three dots.
            ASSERT_EQ(lines.size(), 2);
            EXPECT_EQ(lines[0], "Dear team,");
            EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
        }
    }
}

TEST_F(SnippetsScreenTest, AtTheLimitAddingStopsAndTheBadgeTurnsOrangeWhileEditingStillWorks)
{
    // Exactly the limit, put there without fifty trips through the dialog.
    storeSnippets(50);
    open<SnippetsScreen>();
    EXPECT_EQ(badge().text(), "50 / 50 snippets");
    EXPECT_EQ(badge().colour(), AppTheme::quickNote);
    EXPECT_FALSE(button("Add Snippet")->isEnabled());
    screenshot(*stack, "snippets-at-limit");

    click(test::findShown<AppCard>(&page(), "trigger 1"));
    AppDialog *dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    // The edit replaces one of the fifty and leaves the count alone, so the limit that disables
    // the add button must not block it.
    fillAndSave(*dialog, "first", "Edited at the limit");
    EXPECT_EQ(shownDialog(), nullptr);
    EXPECT_EQ(storedTriggers().first(), "first");

    click(button("Delete snippet \"trigger 2\""));
    click(shownDialog()->confirmButton());
    // Deleting one of 50 leaves 49, and both the colour and the button have to change back on the
    // open page.
    EXPECT_EQ(badge().colour(), AppTheme::primary);
    EXPECT_TRUE(button("Add Snippet")->isEnabled());
}

TEST_F(SnippetsScreenTest, AFailedSaveSaysSoAndKeepsTheChangeOnScreen)
{
    open<SnippetsScreen>();
    // The page is already open, so its load succeeded; from here on each insert under this key is
    // aborted inside SQLite.
    failWritesOf("orvane_snippets");
    click(button("Add Snippet"));
    fillAndSave(*shownDialog(), "sig", "Best, Ann");
    // The dialog closes because the snippet was accepted; only the write failed. Kept open, it
    // would look like a refusal, although the card is already in the list.
    EXPECT_EQ(shownDialog(), nullptr);
    EXPECT_NE(label("sig"), nullptr);
    // The message comes from the page reacting to the failed save, and tells the person that the
    // new card will not outlast this run.
    EXPECT_EQ(snackbarText(), "Your snippets could not be saved; the change applies until Orvane quits.");
    allowWrites();
}

} // namespace
} // namespace orvane
