/*
 * Checks that a live text view fed a growing dictation ends up the same as one given the whole
 * text at once. The helpers build a long text, show a view of a given width and replay the words
 * through repeated setText calls. The tests then compare the view's text, its document, the
 * clipboard and grabbed pictures, because the document is split into more paragraphs than the
 * dictation has.
 */
#include "features/transcription/ui/live_text_view.h"

#include "support/event_loop.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <memory>

namespace orvane {
namespace {

// About 40 lines at the test's width: long enough that its older lines are held in settled paragraphs.
QString longDictation()
{
    QStringList words;
    for (int i = 0; i < 400; ++i)
        words << (i % 7 == 0 ? QStringLiteral("well-known") : QStringLiteral("word%1").arg(i));
    return words.join(QLatin1Char(' '));
}

std::unique_ptr<LiveTextView> shownView(int width)
{
    auto view = std::make_unique<LiveTextView>();
    view->resize(width, 240);
    view->show();
    // Lets the event loop handle the show and resize before a test sets any text.
    test::spinFor(std::chrono::milliseconds(20));
    return view;
}

QImage picture(LiveTextView &view)
{
    // Runs pending events first, so that a resize or text change made just before is in the
    // picture.
    test::spinFor(std::chrono::milliseconds(20));
    return view.grab().toImage();
}

// A dictation as it arrives: final words with the latest guess after them, the guess growing word by
// word and then replaced by its final wording.
void dictateWordByWord(LiveTextView &view, const QString &text)
{
    const QStringList words = text.split(QLatin1Char(' '));
    QString finals;
    // Each call hands over the whole text so far, not just the new part. For "a b" the view gets
    // "a maybe", "a", "a b maybe", "a b".
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString guess = words[i] + QStringLiteral(" maybe");
        view.setText(finals.isEmpty() ? guess : finals + QLatin1Char(' ') + guess);
        finals += (finals.isEmpty() ? QString() : QStringLiteral(" ")) + words[i];
        view.setText(finals);
    }
}

TEST(LiveTextViewTest, ALongDictationArrivingWordByWordLooksAsWhenGivenWhole)
{
    const QString text = longDictation();
    auto arriving = shownView(320);
    dictateWordByWord(*arriving, text);
    auto whole = shownView(320);
    whole->setText(text);

    EXPECT_EQ(arriving->text(), text) << "no guess left behind, no word twice";
    EXPECT_GT(arriving->document()->blockCount(), 2) << "the older lines are settled";
    EXPECT_EQ(arriving->verticalScrollBar()->value(), arriving->verticalScrollBar()->maximum())
        << "the newest words stay in view";
    // The pictures cover the whole widget, so both views need the same size and scroll position as
    // well as the same wrapping.
    EXPECT_EQ(picture(*arriving), picture(*whole)) << "the lines wrap where they would in one paragraph";

    // Narrower, the lines wrap elsewhere: as in a view that had that width from the start.
    arriving->resize(250, 240);
    auto narrow = shownView(250);
    narrow->setText(text);
    EXPECT_EQ(picture(*arriving), picture(*narrow));
}

TEST(LiveTextViewTest, CopyingGivesTheWordsAsDictated)
{
    // The replay splits on spaces only, so "well-known\nA" arrives as a single word with the line
    // break inside it.
    const QString text = longDictation() + QStringLiteral("\nA second paragraph");
    auto view = shownView(320);
    dictateWordByWord(*view, text);
    // The dictated line break accounts for only two blocks; more than three means settled
    // paragraphs are part of what gets copied.
    ASSERT_GT(view->document()->blockCount(), 3);

    view->selectAll();
    view->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text)
        << "the settled paragraphs are spaces in the words; the dictated line break stays one";
}

TEST(LiveTextViewTest, ARewriteOfOlderWordsReplacesThemAcrossSettledParagraphs)
{
    const QString text = longDictation();
    auto view = shownView(320);
    dictateWordByWord(*view, text);
    ASSERT_GT(view->document()->blockCount(), 3);

    // Keeps the first third by character count, so the cut may fall inside a word, and everything
    // after it has to go.
    const QString rewritten = text.left(text.size() / 3) + QStringLiteral(" and then it all changed");
    view->setText(rewritten);
    EXPECT_EQ(view->text(), rewritten);
    // Looks at the document itself, as text() alone would not reveal stale paragraphs. The
    // rewritten text has no line breaks, so each newline here is a paragraph boundary standing for
    // a space.
    QString shown = view->document()->toPlainText();
    shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    EXPECT_EQ(shown, rewritten);
    auto whole = shownView(320);
    whole->setText(rewritten);
    EXPECT_EQ(picture(*view), picture(*whole));
}

} // namespace
} // namespace orvane
