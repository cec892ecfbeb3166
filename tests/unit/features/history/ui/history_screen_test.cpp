// The history page driven as a person would, over the real history store of a whole session.
#include "library_page_fixture.h"

#include "features/history/ui/history_item_card.h"
#include "features/history/ui/history_list.h"
#include "features/history/ui/history_screen.h"
#include "features/transcription/ui/diff_view.h"
#include "ui/controls/app_card.h"

#include <QLineEdit>
#include <QScrollBar>

namespace orvane::test {
namespace {

using namespace std::chrono_literals;

class HistoryScreenTest : public LibraryPageTest
{
protected:
    // Moves the clock on by 90 seconds after each addition, so records have distinct times and the
    // latest is already 90 seconds old when a page opens. The ages expected in the list test
    // depend on this step.
    void add(const QString &raw, std::optional<QString> polished = std::nullopt,
             std::optional<QString> mode = std::nullopt, std::optional<QString> app = std::nullopt)
    {
        history().addTranscription({.appName = app,
                                    .mode = mode,
                                    .polishedText = polished,
                                    .rawText = raw,
                                    .toggles = std::nullopt});
        clock->advance(90s);
    }
    // Adds one record of each mode, oldest first. The first is given no mode; it becomes
    // AI-enhanced because its polished text differs from the raw one.
    void addThree()
    {
        add(QStringLiteral("um so the meeting is on tuesday"), QStringLiteral("The meeting is on Tuesday."),
            std::nullopt, QStringLiteral("Mozilla Firefox"));
        add(QStringLiteral("buy milk and bread"), std::nullopt, QStringLiteral("quick_note"));
        add(QStringLiteral("plain words as spoken"));
    }
    HistoryScreen *openHistory() { return qobject_cast<HistoryScreen *>(openPage(AppText::history)); }
    // Returns null while no such field is shown, which the test of the empty page relies on.
    // type() needs the field to be there.
    QLineEdit *searchField() const
    {
        return findShown<QLineEdit>(window.get(), appText(AppText::searchTranscriptions));
    }
    // Finds a card by its preview, which is the polished text when there is one. The cleaned-up
    // record is therefore found by "The meeting is on Tuesday." and not by its raw words.
    AppCard *card(const QString &preview) const { return findShown<AppCard>(window.get(), preview); }
    // Types after whatever the field already holds; it does not replace the text.
    void type(const QString &text) { QTest::keyClicks(searchField(), text); }
};

TEST_F(HistoryScreenTest, WithNoRecordsItInvitesToDictateAndOffersNoSearch)
{
    ASSERT_NE(openHistory(), nullptr);
    EXPECT_NE(label(appText(AppText::noHistoryYet)), nullptr);
    EXPECT_NE(label(appText(AppText::noHistoryMessage)), nullptr);
    EXPECT_EQ(searchField(), nullptr);
    EXPECT_EQ(label(QStringLiteral("0 transcriptions")), nullptr);
    keepPicture(QStringLiteral("history-empty"));
}

TEST_F(HistoryScreenTest, ListsNewestFirstWithModeWordsAgeAndApplication)
{
    addThree();
    ASSERT_NE(openHistory(), nullptr);
    EXPECT_NE(label(QStringLiteral("3 transcriptions")), nullptr);
    const auto cards = stack->top()->findChild<HistoryList *>()->shownCards();
    ASSERT_EQ(cards.size(), 3);
    QStringList previews;
    for (const HistoryItemCard *item : cards)
        previews << item->record().preview();
    EXPECT_EQ(previews,
              (QStringList{QStringLiteral("plain words as spoken"), QStringLiteral("buy milk and bread"),
                           QStringLiteral("The meeting is on Tuesday.")}));
    // With 90 seconds between additions the records are 90, 180 and 270 seconds old, and minutes
    // are rounded down: 1m, 3m and 4m. The 7 words are those of the raw text; the polished
    // sentence has only 5.
    for (const char *text : {"AI Enhanced", "Quick Note", "STT Only", "7 words", "4 words", "Mozilla Firefox",
                             "1m ago", "3m ago", "4m ago"})
        EXPECT_NE(label(QString::fromUtf8(text)), nullptr) << text;
    keepPicture(QStringLiteral("history-list"));
}

TEST_F(HistoryScreenTest, ASearchMatchingNothingSaysSoWhileTheHeaderCountsEveryRecord)
{
    addThree();
    ASSERT_NE(openHistory(), nullptr);
    // Matches through the application name "Mozilla Firefox", in another case, as none of the
    // texts contains the word.
    type(QStringLiteral("FIREFOX"));
    EXPECT_EQ(history().state().searchQuery, QStringLiteral("FIREFOX"));
    EXPECT_NE(card(QStringLiteral("The meeting is on Tuesday.")), nullptr);
    EXPECT_EQ(card(QStringLiteral("buy milk and bread")), nullptr);

    // The field now reads "FIREFOXzzz", which matches no record.
    type(QStringLiteral("zzz"));
    EXPECT_NE(label(appText(AppText::noSearchMatches)), nullptr);
    EXPECT_NE(label(QStringLiteral("3 transcriptions")), nullptr);
    EXPECT_NE(searchField(), nullptr);
    keepPicture(QStringLiteral("history-no-match"));
}

TEST_F(HistoryScreenTest, ExpandingShowsTheFullTextAndOnlyACleanedUpRecordShowsItsChanges)
{
    struct Case
    {
        const char *what;
        QString preview;
        bool showsChanges;
    };
    addThree();
    ASSERT_NE(openHistory(), nullptr);
    // The cases share one page, so from the second on, each click also has to fold the record that
    // the case before it expanded.
    for (const Case &c : {Case{"AI-enhanced", QStringLiteral("The meeting is on Tuesday."), true},
                          Case{"raw", QStringLiteral("plain words as spoken"), false},
                          Case{"quick note", QStringLiteral("buy milk and bread"), false}}) {
        SCOPED_TRACE(c.what);
        clickWidget(card(c.preview));
        // The lookup returns the inner AppCard; the expansion and the record belong to the
        // HistoryItemCard that is its parent.
        const auto *item = qobject_cast<HistoryItemCard *>(card(c.preview)->parentWidget());
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isExpanded());
        EXPECT_EQ(history().state().expandedRecordId, item->record().id);
        // A record without changes may have no DiffView or a hidden one; both count as not showing
        // changes.
        EXPECT_EQ(item->findChild<DiffView *>() != nullptr && item->findChild<DiffView *>()->isVisible(),
                  c.showsChanges);
        // Only one record is expanded at a time.
        int expanded = 0;
        for (const HistoryItemCard *other : stack->top()->findChild<HistoryList *>()->shownCards())
            expanded += other->isExpanded() ? 1 : 0;
        EXPECT_EQ(expanded, 1);
        if (c.showsChanges) {
            EXPECT_NE(label(appText(AppText::added)), nullptr);
            EXPECT_NE(label(appText(AppText::removed)), nullptr);
            keepPicture(QStringLiteral("history-expanded-ai"));
        }
    }
    // A second click on the expanded record folds it again.
    clickWidget(card(QStringLiteral("buy milk and bread")));
    // The quick note was the last case of the loop, so it was the expanded record before this
    // click, and now none is.
    EXPECT_EQ(history().state().expandedRecordId, std::nullopt);
}

TEST_F(HistoryScreenTest, ReopeningKeepsTheQueryInTheFieldAndTheListItFilters)
{
    addThree();
    ASSERT_NE(openHistory(), nullptr);
    type(QStringLiteral("milk"));
    click(appText(AppText::back));
    // Makes sure the history page has really been left, as otherwise the second opening would
    // prove nothing about the query being kept.
    ASSERT_EQ(stack->top(), screen);

    ASSERT_NE(openHistory(), nullptr);
    ASSERT_NE(searchField(), nullptr);
    // The query is part of the history state, which outlives the page, so the field has to be
    // filled from there and the list filtered to match.
    EXPECT_EQ(searchField()->text(), QStringLiteral("milk"));
    EXPECT_NE(card(QStringLiteral("buy milk and bread")), nullptr);
    EXPECT_EQ(card(QStringLiteral("plain words as spoken")), nullptr);
}

TEST_F(HistoryScreenTest, DeletingAsksFirstAndOnlyAConfirmationDeletes)
{
    add(QStringLiteral("keep me or not"));
    ASSERT_NE(openHistory(), nullptr);

    // With a single record there is only one delete button to find by this text. Declining first
    // leaves the record in place for the second attempt.
    click(appText(AppText::deleteTranscription));
    answerDialog(false);
    EXPECT_EQ(history().state().records.size(), 1);

    click(appText(AppText::deleteTranscription));
    answerDialog(true);
    EXPECT_TRUE(history().state().records.isEmpty());
    EXPECT_NE(label(appText(AppText::noHistoryYet)), nullptr);
}

TEST_F(HistoryScreenTest, ALongHistoryBuildsAPageOfCardsAndReusesThemAcrossASearch)
{
    for (int i = 0; i < 120; ++i)
        add(QStringLiteral("dictation number %1").arg(i));
    ASSERT_NE(openHistory(), nullptr);
    auto *list = stack->top()->findChild<HistoryList *>();
    // The first frame has one page; more follow until the list reaches past the bottom of the view.
    const auto filledTheView = [list] {
        const QScrollBar *bar = list->verticalScrollBar();
        return bar->maximum() - bar->value() > 0;
    };
    ASSERT_TRUE(waitUntil(filledTheView, 2s));
    // Gives pages that are still on their way time to arrive, so that the count taken next does
    // not change by itself.
    spinFor(50ms);
    const qsizetype firstPages = list->shownCards().size();
    ASSERT_GE(firstPages, HistoryList::kPageSize);
    // Fewer than all 120 shows that the list builds its cards on demand.
    ASSERT_LT(firstPages, 120);
    // Kept as a pointer, because the check after the search is about the same widget and not
    // merely an equal record.
    const HistoryItemCard *newest = list->shownCards().first();

    type(QStringLiteral("number 11"));
    EXPECT_TRUE(waitUntil([list] { return list->shownCards().size() == 11; }, 2s)); // 11 and 110 to 119
    // Selecting all and deleting empties the field through key presses, as a user would, and an
    // empty query matches every record again.
    QTest::keyClick(searchField(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(searchField(), Qt::Key_Delete);
    ASSERT_GE(list->shownCards().size(), HistoryList::kPageSize);
    // The newest record is number 119, which also matches "number 11", so its card is wanted
    // throughout and must not be built anew.
    EXPECT_EQ(list->shownCards().first(), newest);

    // Nearing the end of the list adds the next page.
    spinFor(50ms);
    const qsizetype before = list->shownCards().size();
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    // Checked straight after the scroll bar moves, with no wait, so the page has to be added while
    // the value is being set. The minimum covers a last page with fewer cards than kPageSize.
    EXPECT_EQ(list->shownCards().size(), qMin<qsizetype>(before + HistoryList::kPageSize, 120));
}

} // namespace
} // namespace orvane::test
