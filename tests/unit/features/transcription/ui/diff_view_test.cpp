/*
 * Checks the diff view at two levels. A table feeds segments and accept flags straight into
 * buildCustomText and compares the joined wording, with no widget involved. The widget tests then
 * set a pair of texts, turn changes off by mouse or by toggle, and read the result from accepted()
 * or from the applyRequested signal. Both levels depend on segments and flags being parallel
 * lists: flag i belongs to segment i.
 */
#include "features/transcription/ui/diff_view.h"
#include "support/widget_lookup.h"

#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using Segments = QList<DiffSegment>;

struct CustomTextCase
{
    const char *name;
    Segments segments;
    // One flag for each segment, in the same order. True on a removed segment drops its words,
    // false brings them back; for an added segment it is the other way round.
    QList<bool> accepted;
    QString expected;
};

void PrintTo(const CustomTextCase &c, std::ostream *out)
{
    *out << c.name;
}

class BuildCustomText : public testing::TestWithParam<CustomTextCase>
{
};

TEST_P(BuildCustomText, KeepsAcceptedChangesAndRestoresTheOriginalWhereTurnedOff)
{
    EXPECT_EQ(DiffView::buildCustomText(GetParam().segments, GetParam().accepted), GetParam().expected);
}

// A replaced word is two segments, removed then added, each with its own flag. With all changes
// off, "um" and "friday" return and "Friday." is left out, giving "so um we ship friday".
const Segments kReplaced{{"so", DiffType::unchanged},
                         {"um", DiffType::removed},
                         {"we ship", DiffType::unchanged},
                         {"friday", DiffType::removed},
                         {"Friday.", DiffType::added}};

INSTANTIATE_TEST_SUITE_P(
    Table, BuildCustomText,
    testing::Values(
        CustomTextCase{"allAccepted", kReplaced, {true, true, true, true, true}, "so we ship Friday."},
        CustomTextCase{"allTurnedOff", kReplaced, {true, false, true, false, false}, "so um we ship friday"},
        CustomTextCase{"oneTurnedOff", kReplaced, {true, false, true, true, true}, "so um we ship Friday."},
        CustomTextCase{"onlyAdded", {{"Hello", DiffType::added}}, {true}, "Hello"},
        CustomTextCase{"nothing", {}, {}, ""}),
    [](const testing::TestParamInfo<CustomTextCase> &info) { return info.param.name; });

// Clicks the change at `index` where it is drawn, as a person would.
void clickChange(DiffView &view, qsizetype index)
{
    auto *text = view.findChild<QTextBrowser *>();
    QTextCursor cursor(text->document());
    int position = 0;
    // Counts one separator after each earlier segment. With "so" before it, segment 1 starts at
    // position 3, and the extra step below puts the click inside the word rather than on its edge.
    for (qsizetype i = 0; i < index; ++i)
        position += static_cast<int>(view.segments()[i].text.size()) + 1;
    cursor.setPosition(position + 1);
    const QPoint where = text->cursorRect(cursor).center();
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, where);
}

TEST(DiffView, TurningOffEveryChangeAndApplyingGivesTheOriginalWording)
{
    DiffView view;
    view.resize(600, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QString original = "so um we ship friday";
    // Words compared without case are unchanged and read as in the new text, so keep the case alike here.
    view.setTexts(original, "so we ship on Friday.");
    QSignalSpy applied(&view, &DiffView::applyRequested);

    // The indexes are used again after each click, so this relies on toggling leaving the segment
    // list as it was.
    for (qsizetype i = 0; i < view.segments().size(); ++i) {
        if (view.segments()[i].type != DiffType::unchanged)
            clickChange(view, i);
    }
    for (qsizetype i = 0; i < view.segments().size(); ++i)
        EXPECT_EQ(view.accepted()[i], view.segments()[i].type == DiffType::unchanged) << i;

    QTest::mouseClick(test::findButton(&view, "Apply"), Qt::LeftButton);
    // Stops here if no signal came, since first() below needs a non-empty list.
    ASSERT_EQ(applied.count(), 1);
    EXPECT_EQ(applied.first().first().toString(), original);
}

TEST(DiffView, ANewPairOfTextsAcceptsEveryChangeAgain)
{
    DiffView view;
    view.setTexts("a b", "a c");
    // Guards the index 1 used below.
    ASSERT_GE(view.segments().size(), 2);
    view.toggle(1);
    view.setTexts("a b", "a c"); // the same pair: the user's choice stays
    EXPECT_FALSE(view.accepted()[1]);
    view.setTexts("x y", "x z");
    EXPECT_EQ(view.accepted(), QList<bool>(view.segments().size(), true));
}

} // namespace
} // namespace orvane
