/*
 * Checks the word difference of two texts against segments written out by hand and against the
 * plain-table computation on random texts, and checks the bit table of common subsequence lengths
 * against lengths worked out from the definition. The hand-written cases also fix the order of
 * segments where several answers would be equally good. The random ones show that both
 * computations settle such ties alike, at sizes too large to write out.
 */
#include "core/utils/lcs_bit_table.h"
#include "core/utils/word_diff.h"
#include "reference_word_diff.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <random>

namespace orvane {

// Failures print segments as they read.
void PrintTo(const DiffSegment &segment, std::ostream *out)
{
    *out << name(segment.type).toStdString() << "(\"" << segment.text.toStdString() << "\")";
}

namespace {

DiffSegment same(const char *text)
{
    return {QString::fromUtf8(text), DiffType::unchanged};
}
DiffSegment added(const char *text)
{
    return {QString::fromUtf8(text), DiffType::added};
}
DiffSegment removed(const char *text)
{
    return {QString::fromUtf8(text), DiffType::removed};
}

TEST(WordDiffTest, ComparesWordsAsTheDictationShowsThem)
{
    const struct
    {
        const char *oldText;
        const char *newText;
        // In "a a b" to "a c" the second old "a" is the one kept, so the first is reported as
        // removed; at the end, removed "b" comes before added "c".
        QList<DiffSegment> expected;
    } cases[] = {
        {"", "", {}},
        {"  \n\t ", " ", {}},
        {"", "a b", {added("a b")}},
        {"a b", "", {removed("a b")}},
        {"Hello world",
         "hello world",
         {same("hello world")}}, // case is no change; the new text's spelling shows
        {"the cat", "the dog", {same("the"), removed("cat"), added("dog")}},
        {"a b c", "a x c", {same("a"), removed("b"), added("x"), same("c")}},
        {"a  b\n\nc", "a b c", {same("a b c")}},
        {"a b c d", "a d", {same("a"), removed("b c"), same("d")}},
        {"um so I think we should go",
         "I think we should go.",
         {removed("um so"), same("I think we should"), removed("go"), added("go.")}},
        {"one two", "zero one two three", {added("zero"), same("one two"), added("three")}},
        {"x y", "y x", {removed("x"), same("y"), added("x")}},
        {"a a b", "a c", {removed("a"), same("a"), removed("b"), added("c")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(computeWordDiff(QString::fromUtf8(c.oldText), QString::fromUtf8(c.newText)), c.expected)
            << c.oldText << " -> " << c.newText;
}

TEST(WordDiffTest, NeighbouringSegmentsNeverShareAType)
{
    const QList<DiffSegment> segments = computeWordDiff("a b c d e f g", "a x c y z f h g");
    for (qsizetype k = 1; k < segments.size(); ++k)
        EXPECT_NE(segments.at(k - 1).type, segments.at(k).type);
}

TEST(WordDiffTest, BitTableHoldsTheLengthsOfThePlainTable)
{
    const std::vector<int> a{0, 1, 2, 1, 3, 0, 1};
    const std::vector<int> b{1, 0, 3, 1, 1, 2, 4, 0};
    const LcsBitTable table(a, b);
    // Both limits are included, because index 0 stands for an empty beginning, whose common length
    // is 0. Each pair gets a fresh table for just the first i and j elements.
    for (std::size_t i = 0; i <= a.size(); ++i) {
        for (std::size_t j = 0; j <= b.size(); ++j) {
            // The definition, directly.
            std::vector<std::vector<int>> L(i + 1, std::vector<int>(j + 1, 0));
            for (std::size_t x = 1; x <= i; ++x)
                for (std::size_t y = 1; y <= j; ++y)
                    L[x][y] = a[x - 1] == b[y - 1] ? L[x - 1][y - 1] + 1 : std::max(L[x - 1][y], L[x][y - 1]);
            EXPECT_EQ(table.length(static_cast<qsizetype>(i), static_cast<qsizetype>(j)), L[i][j])
                << "L[" << i << "][" << j << "]";
        }
    }
}

// Random texts over a small vocabulary (so words repeat and ties abound), in mixed case and spacing,
// with lengths crossing the 64-word boundaries of the bit table's rows.
QString randomText(std::mt19937 &random, int maxWords, int vocabulary)
{
    static const QStringList words{"a", "B", "c", "the", "The", "THE", "go", "Go.", "x", "y"};
    static const QStringList gaps{" ", "  ", "\n", "\t "};
    std::uniform_int_distribution<int> count(0, maxWords);
    // Indexes the word list, so vocabulary must lie between 1 and 10. With 3, only "a", "B" and
    // "c" occur; from 5 on, "the" and "The" both do and must match each other.
    std::uniform_int_distribution<int> word(0, vocabulary - 1);
    std::uniform_int_distribution<int> gap(0, static_cast<int>(gaps.size()) - 1);
    QString text;
    // Each word brings a gap after it, so words never run together; a count of 0 gives an empty
    // text.
    for (int k = count(random); k > 0; --k)
        text += words.at(word(random)) + gaps.at(gap(random));
    return text;
}

TEST(WordDiffTest, GivesTheSameSegmentsAsThePlainTable)
{
    // A fixed seed makes a failure repeatable with the same standard library.
    std::mt19937 random(20250307);
    const struct
    {
        int runs;
        // The plain table grows with the product of both lengths, so the runs get fewer as the
        // texts get longer: 2000 with up to 8 words, but 10 with up to 700, which spans eleven
        // blocks of 64.
        int maxWords;
        int vocabulary;
    } shapes[] = {{2000, 8, 3}, {600, 40, 5}, {100, 200, 10}, {10, 700, 4}};
    for (const auto &shape : shapes) {
        for (int run = 0; run < shape.runs; ++run) {
            const QString oldText = randomText(random, shape.maxWords, shape.vocabulary);
            const QString newText = randomText(random, shape.maxWords, shape.vocabulary);
            ASSERT_EQ(computeWordDiff(oldText, newText), test::referenceWordDiff(oldText, newText))
                << oldText.toStdString() << "\n->\n"
                << newText.toStdString();
        }
    }
}

} // namespace
} // namespace orvane
