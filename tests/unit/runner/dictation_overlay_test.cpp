/*
 * Takes the recording panel through its life: show builds it, updates change its text, status or
 * word difference, and dismiss fades it out and removes it. The tests look up the panel's child
 * widgets by object name and read geometry, visibility, text and character formats from Qt itself.
 * A show during the fade has to cancel that fade and clear what the last dictation left behind.
 * Once a fade has ended the panel pointer is null, so widgets must be looked up again after the
 * next show.
 */
#include "dictation_overlay.h"

#include "button_handler.h"

#include "support/event_loop.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextFrame>

#include <gtest/gtest.h>

namespace orvane {
namespace {

class DictationOverlayTest : public ::testing::Test
{
protected:
    // Null once a fade has ended. Tests also compare the pointer to tell a kept panel from a newly
    // built one.
    QWidget *panel() const { return overlay.panel(); }
    // Searches by object name and widget type at each call, so it follows a rebuilt panel. It goes
    // through panel(), so call it while a panel exists; a name or type that does not match gives
    // null.
    template<typename T>
    T *child(const char *name) const
    {
        return panel()->findChild<T *>(name);
    }
    QTextEdit *textView() const { return child<QTextEdit>("textView"); }

    // The overlay is built from the handler, so the handler is declared first: it is constructed
    // before the overlay and destroyed after it.
    ButtonHandler buttons;
    DictationOverlay overlay{buttons};
};

TEST_F(DictationOverlayTest, APanelIsBuiltCentredBelowTheTopOfTheScreenWithoutTakingFocus)
{
    overlay.show();
    ASSERT_NE(panel(), nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Half of the width left over goes to each side. On a screen 1920 wide that starts at x 0, the
    // left edge is (1920 - 550) / 2 = 685.
    EXPECT_EQ(
        panel()->geometry(),
        QRect(screen.x() + (screen.width() - 550) / 2, screen.y() + 80, 550, DictationOverlay::kMinHeight));
    EXPECT_TRUE(panel()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(panel()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(panel()->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(child<QLabel>("statusLabel")->text(), "● Recording...");
    EXPECT_TRUE(child<QPushButton>("stopButton")->isVisible());
    EXPECT_TRUE(child<QPushButton>("copyButton")->isVisible());

    // Showing again keeps the same panel and its content.
    overlay.updateText("kept");
    QWidget *first = panel();
    overlay.show();
    EXPECT_EQ(panel(), first);
    EXPECT_EQ(textView()->toPlainText(), "kept");
}

TEST_F(DictationOverlayTest, TheTextGrowsThePanelDownwardsUpTo350ThenScrollsToTheEnd)
{
    overlay.show();
    // The top edge is the fixed point of every resize below, so it is noted before the first text
    // arrives.
    const int top = panel()->y();
    overlay.updateText("One short line.");
    EXPECT_EQ(panel()->height(), 80);

    QString text;
    int previousHeight = panel()->height();
    bool grewInSteps = false;
    // Each turn passes the whole text so far, not just the new sentence, because updateText
    // replaces what is shown. Forty sentences are enough to go past the maximum height.
    for (int sentence = 0; sentence < 40; ++sentence) {
        text
            += QStringLiteral("Sentence number %1 keeps the dictation going a little longer. ").arg(sentence);
        overlay.updateText(text);
        EXPECT_EQ(panel()->y(), top) << "the top edge moved";
        EXPECT_GE(panel()->height(), previousHeight);
        // Set when a height strictly between the two limits is seen, such as 200. Without it, a
        // panel that jumped straight from 80 to 350 would pass as well.
        grewInSteps = grewInSteps || (panel()->height() > 80 && panel()->height() < 350);
        previousHeight = panel()->height();
    }
    EXPECT_TRUE(grewInSteps);
    // At most 350; a last step of 4 or less is not taken, so it may stop just short.
    EXPECT_LE(panel()->height(), DictationOverlay::kMaxHeight);
    EXPECT_GE(panel()->height(), DictationOverlay::kMaxHeight - DictationOverlay::kResizeHysteresis);
    // The view gets the panel's height less 36, so a panel of 350 leaves it 314.
    EXPECT_EQ(textView()->height(), panel()->height() - 36);
    QScrollBar *scroll = textView()->verticalScrollBar();
    // Checked first because with a maximum of 0 the next comparison would hold without any
    // scrolling.
    EXPECT_GT(scroll->maximum(), 0);
    EXPECT_EQ(scroll->value(), scroll->maximum());

    // Back to one line: the panel shrinks to its minimum again, top edge still in place.
    overlay.updateText("Short again.");
    EXPECT_EQ(panel()->height(), 80);
    EXPECT_EQ(panel()->y(), top);
}

TEST_F(DictationOverlayTest, TheDiffColoursEachSegmentAndHidesTheButtons)
{
    overlay.show();
    overlay.updateText("um hello world");
    const QVariantList segments{
        QVariantMap{{"text", "hello"}, {"type", "unchanged"}},
        QVariantMap{{"text", "um"}, {"type", "removed"}},
        QVariantMap{{"text", "there"}}, // no type: skipped
        QVariantMap{{"text", "world"}, {"type", "added"}},
    };
    overlay.showDiff(segments);

    // Each drawn segment is followed by one space, the last one included. The segment without a
    // type leaves neither its word nor a space.
    EXPECT_EQ(textView()->toPlainText(), "hello um world ");
    struct Expected
    {
        int position;
        QColor colour;
        bool struckThrough;
    };
    // A cursor reports the format of the character before it, so each position is one past the
    // first letter of a word. In "hello um world " the words start at 0, 6 and 9, which gives 1, 7
    // and 10.
    const QList<Expected> expected{
        {1, Qt::white, false}, {7, QColor(255, 69, 58), true}, {10, QColor(48, 209, 88), false}};
    const QTextBlock block = textView()->document()->firstBlock();
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.position);
        QTextCursor cursor(block);
        cursor.setPosition(e.position);
        EXPECT_EQ(cursor.charFormat().foreground().color(), e.colour);
        EXPECT_EQ(cursor.charFormat().fontStrikeOut(), e.struckThrough);
    }
    EXPECT_FALSE(child<QPushButton>("stopButton")->isVisible());
    EXPECT_FALSE(child<QPushButton>("copyButton")->isVisible());
    EXPECT_EQ(textView()->verticalScrollBar()->value(), 0);

    // An empty difference still replaces the old one, so the view ends up blank.
    overlay.showDiff({});
    EXPECT_EQ(textView()->toPlainText(), "");
}

TEST_F(DictationOverlayTest, DismissFadesOnceAndRemovesThePanel)
{
    overlay.show();
    // The second call arrives while the first fade is running. It must not take the panel away at
    // once.
    overlay.dismiss();
    overlay.dismiss();
    EXPECT_TRUE(overlay.isDismissing());
    EXPECT_NE(panel(), nullptr); // still fading
    // The fade needs a running event loop to progress, so the test waits for the pointer to become
    // null instead of checking it straight away.
    ASSERT_TRUE(test::waitUntil([&] { return panel() == nullptr; }));
    EXPECT_FALSE(overlay.isDismissing());

    // With no panel every update does nothing, and the next show builds a fresh one.
    overlay.updateText("ignored");
    overlay.updateStatus("ignored");
    overlay.showDiff({QVariantMap{{"text", "x"}, {"type", "added"}}});
    overlay.dismiss();
    EXPECT_EQ(panel(), nullptr);
    overlay.show();
    EXPECT_EQ(child<QLabel>("statusLabel")->text(), "● Recording...");
    EXPECT_TRUE(textView()->toPlainText().isEmpty());
}

TEST_F(DictationOverlayTest, AShowDuringTheFadeStartsOnACleanPanel)
{
    // The previous dictation ended on its word difference: buttons hidden, coloured words, a status.
    overlay.show();
    overlay.updateStatus("✅ Cleaned up");
    overlay.showDiff({QVariantMap{{"text", "old"}, {"type", "removed"}},
                      QVariantMap{{"text", "words"}, {"type", "added"}}});
    overlay.dismiss();
    overlay.show(); // a new recording starts within the fade

    EXPECT_FALSE(overlay.isDismissing());
    // The interrupted fade may have left the panel partly transparent, so show has to bring it
    // back to full opacity.
    EXPECT_EQ(panel()->windowOpacity(), 1.0);
    EXPECT_EQ(child<QLabel>("statusLabel")->text(), "● Recording...");
    EXPECT_TRUE(child<QPushButton>("stopButton")->isVisible());
    EXPECT_TRUE(child<QPushButton>("copyButton")->isVisible());
    EXPECT_TRUE(textView()->toPlainText().isEmpty());

    // New words are drawn plain white, not in the last difference's colour.
    overlay.updateText("fresh");
    // Takes the first text fragment of the first block. The format belongs to the characters
    // themselves, so there must be text in the view before it can be read.
    const QTextCharFormat format = textView()->document()->begin().begin().fragment().charFormat();
    EXPECT_FALSE(format.fontStrikeOut());
    EXPECT_NE(format.foreground().color(), QColor(48, 209, 88));
    EXPECT_NE(format.foreground().color(), QColor(255, 69, 58));

    // The fade that was running does not take the new panel away.
    QWidget *fresh = panel();
    // Twice the length of a fade gives one that was still running time to end and do its removal.
    test::spinFor(std::chrono::milliseconds(2 * DictationOverlay::kFadeMs));
    EXPECT_EQ(panel(), fresh);
    EXPECT_TRUE(panel()->isVisible());
}

TEST_F(DictationOverlayTest, TheTextKeepsItsInsetAfterEveryUpdate)
{
    overlay.show();
    // The inset is held by the root frame of the document, not by the widget, so it is read afresh
    // after each change of content. The order is left, top, right, bottom.
    const auto insetOf = [&] {
        const QTextFrameFormat format = textView()->document()->rootFrame()->frameFormat();
        return QList<qreal>{format.leftMargin(), format.topMargin(), format.rightMargin(),
                            format.bottomMargin()};
    };
    const QList<qreal> inset{4, 2, 4, 2};
    EXPECT_EQ(insetOf(), inset);
    overlay.updateText("first");
    EXPECT_EQ(insetOf(), inset);
    overlay.updateText("second");
    EXPECT_EQ(insetOf(), inset);
    overlay.showDiff({QVariantMap{{"text", "x"}, {"type", "added"}}});
    EXPECT_EQ(insetOf(), inset);
}

TEST_F(DictationOverlayTest, AStatusWithAnAppNameIsDrawnInTwoStyles)
{
    overlay.show();
    auto *status = child<QLabel>("statusLabel");
    // The angle brackets are there to show that the name is escaped before it goes into rich text;
    // unescaped, <editor> would be read as a tag.
    overlay.updateStatus("● AI Enhanced  (Kate <editor>)");
    EXPECT_EQ(status->textFormat(), Qt::RichText);
    EXPECT_TRUE(status->text().contains("font-size:12px; font-weight:600"));
    EXPECT_TRUE(status->text().contains("#999999"));
    EXPECT_TRUE(status->text().contains("  (Kate &lt;editor&gt;)")); // the name is text, never markup

    overlay.updateStatus("⏳ Processing...");
    // The label keeps its format between updates, so a status without an app name has to switch it
    // back from rich text.
    EXPECT_EQ(status->textFormat(), Qt::PlainText);
    EXPECT_EQ(status->text(), "⏳ Processing...");
}

} // namespace
} // namespace orvane
