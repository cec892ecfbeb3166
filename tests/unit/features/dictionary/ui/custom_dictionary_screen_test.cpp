// The custom dictionary page driven as a person would, over the real dictionary store on a preference
// file.
#include "features/dictionary/state/dictionary_providers.h"
#include "features/dictionary/ui/custom_dictionary_screen.h"
#include "ui/controls/limit_badge.h"
#include "unit/features/edit_screen_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace orvane {
namespace {

// The tests find the field by this same text and then compare it with the placeholder, so a
// reworded hint on the page makes field() find nothing and this constant has to change with it.
const QString kHint = QStringLiteral("Add a term, name, or acronym");

class CustomDictionaryScreenTest : public test::EditScreenFixture
{
protected:
    // Writes the terms straight to the store as a JSON array, bypassing the page. The tests call
    // it before open(), so that the page starts out with these terms.
    void storeTerms(const QStringList &terms)
    {
        store_->setText(QStringLiteral("orvane_dictionary"),
                        QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(terms)).toJson()));
    }
    static QStringList numberedTerms(int count)
    {
        QStringList terms;
        for (int i = 1; i <= count; ++i)
            terms << QStringLiteral("term %1").arg(i);
        return terms;
    }
    // Reads the store and not the page, so a comparison with it proves that a change was saved.
    // The key must already hold a text, because the optional is dereferenced unchecked.
    QStringList storedTerms() const
    {
        QStringList terms;
        const auto array = QJsonDocument::fromJson(store_->getText("orvane_dictionary")->toUtf8()).array();
        for (const auto &term : array)
            terms << term.toString();
        return terms;
    }
    // Dereferences the lookup, so a page with a badge has to be open before this is called.
    LimitBadge &badge() const { return *page().findChild<LimitBadge *>(); }
    QLineEdit *field() const { return lineField(kHint); }
};

TEST_F(CustomDictionaryScreenTest, ReturnOrAddTakesTheTrimmedTermAndAlwaysClearsTheField)
{
    open<CustomDictionaryScreen>();
    EXPECT_NE(label("No custom terms yet"), nullptr);
    EXPECT_NE(label("Add words the transcriber often gets wrong — names, acronyms, technical terms."),
              nullptr);
    EXPECT_NE(label("Add names, jargon, and technical terms so speech recognition gets them right."),
              nullptr);
    EXPECT_EQ(badge().text(), "0 / 100 terms");
    EXPECT_EQ(field()->placeholderText(), kHint);
    screenshot(*stack, "dictionary-empty");

    struct AddCase
    {
        const char *what;
        QString typed;
        bool withReturn;
        QStringList listed;
        // What stays in the field: only a field of spaces is not an attempt.
        QString fieldAfter;
    };
    // The cases run in order on one page and build on each other: `listed` is the whole list after
    // the case, not only what it added. Four attempts therefore end in two terms.
    const std::vector<AddCase> cases{
        {"trimmed, with Return", "  Kubernetes ", true, {"Kubernetes"}, {}},
        {"the same again is refused without a word", "Kubernetes", false, {"Kubernetes"}, {}},
        {"another case is another term", "kubernetes", false, {"Kubernetes", "kubernetes"}, {}},
        {"spaces only", "   ", true, {"Kubernetes", "kubernetes"}, "   "},
    };
    for (const AddCase &c : cases) {
        SCOPED_TRACE(c.what);
        QTest::keyClicks(field(), c.typed);
        if (c.withReturn)
            QTest::keyClick(field(), Qt::Key_Return);
        else
            click(button("Add"));
        EXPECT_EQ(field()->text(), c.fieldAfter);
        EXPECT_EQ(storedTerms(), c.listed);
        for (const QString &term : c.listed)
            EXPECT_NE(label(term), nullptr) << term.toStdString();
        // The spaces-only case leaves its text behind; without this, typing in a following case
        // would be appended to such a remainder.
        field()->clear();
    }
    EXPECT_EQ(label("No custom terms yet"), nullptr);
    EXPECT_EQ(badge().text(), "2 / 100 terms");
}

TEST_F(CustomDictionaryScreenTest, ATermThatCouldNeverBeKeptStaysInTheFieldWithTheReason)
{
    open<CustomDictionaryScreen>();
    // The first text is one character over the limit of 100; the second is short enough but holds
    // the control character U+0007.
    const struct
    {
        QString pasted;
        QString message;
    } cases[] = {
        {QString(101, QLatin1Char('t')), "This is too long: at most 100 characters."},
        {QStringLiteral("Zyx\u0007qorp"), "This contains characters that are not allowed."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        field()->clear();
        // Puts the whole text in at once, as pasting does, so that U+0007 needs no key press.
        field()->insert(c.pasted);
        QTest::keyClick(field(), Qt::Key_Return);
        EXPECT_EQ(field()->text(), c.pasted);
        EXPECT_NE(label(c.message), nullptr);
        // No value at all is stricter than an empty list: neither opening the page nor the refused
        // term may write the key.
        EXPECT_EQ(store_->getText("orvane_dictionary"), std::nullopt);
    }
    screenshot(*stack, "dictionary-refused");
    // This removes only the final "p", so U+0007 is still in the field. The message goes because
    // of the edit, not because the text became valid.
    QTest::keyClick(field(), Qt::Key_Backspace);
    EXPECT_EQ(label("This contains characters that are not allowed."), nullptr) << "an edit clears it";
}

TEST_F(CustomDictionaryScreenTest, TheCloseIconRemovesATermAtOnce)
{
    storeTerms({"Qt", "QCoro", "Xvfb"});
    open<CustomDictionaryScreen>();
    screenshot(*stack, "dictionary-list");
    QAbstractButton *remove = button("Remove \"QCoro\"");
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->toolTip(), "Remove \"QCoro\"");
    click(remove);
    // shownDialog() waits up to 500 ms for a dialog, so null means that none appeared in that
    // time.
    EXPECT_EQ(shownDialog(), nullptr) << "no confirmation";
    EXPECT_EQ(storedTerms(), (QStringList{"Qt", "Xvfb"}));
    EXPECT_EQ(label("QCoro"), nullptr);
    EXPECT_EQ(badge().text(), "2 / 100 terms");

    // Outside changes show too.
    container->read(dictionaryProvider)->addTerm("Openbox");
    EXPECT_NE(label("Openbox"), nullptr);
}

TEST_F(CustomDictionaryScreenTest, AtTheLimitTheFieldAndAddAreDisabledUntilATermGoes)
{
    storeTerms(numberedTerms(100));
    open<CustomDictionaryScreen>();
    EXPECT_EQ(badge().text(), "100 / 100 terms");
    EXPECT_EQ(badge().colour(), AppTheme::quickNote);
    EXPECT_FALSE(field()->isEnabled());
    EXPECT_FALSE(button("Add")->isEnabled());
    screenshot(*stack, "dictionary-at-limit");

    // The closing quote keeps this name from fitting "term 10" or "term 100". One removal takes
    // the list from 100 to 99, which is enough to enable adding again.
    click(button("Remove \"term 1\""));
    EXPECT_TRUE(field()->isEnabled());
    EXPECT_TRUE(button("Add")->isEnabled());
    EXPECT_EQ(badge().colour(), AppTheme::primary);
    EXPECT_EQ(badge().text(), "99 / 100 terms");
}

TEST_F(CustomDictionaryScreenTest, AFailedSaveSaysSoAndKeepsTheTermOnScreen)
{
    open<CustomDictionaryScreen>();
    // Set after open(), so the page loads normally and only the save fails.
    failWritesOf("orvane_dictionary");
    QTest::keyClicks(field(), "Zyxqorp Labs");
    QTest::keyClick(field(), Qt::Key_Return);
    EXPECT_NE(label("Zyxqorp Labs"), nullptr);
    EXPECT_EQ(snackbarText(), "Your dictionary could not be saved; the change applies until Orvane quits.");
    allowWrites();
}

} // namespace
} // namespace orvane
