#include "core/utils/text_cut.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(TextCutTest, CutsAtUtf16UnitsWithoutSplittingASurrogatePair)
{
    const QString grin = QStringLiteral("😀"); // two UTF-16 units
    const struct
    {
        QString text;
        qsizetype maxUnits;
        QString expected;
    } cases[] = {
        {"hello", 10, "hello"},
        {"hello", 5, "hello"},
        {"hello", 3, "hel"},
        {"hello", 0, ""},
        {"ab" + grin, 3, "ab"}, // the cut would fall between the pair's halves
        {"ab" + grin, 4, "ab" + grin}, // the whole pair fits
        {"ab" + grin + "c", 4, "ab" + grin}, // a cut right after a pair keeps it
        {grin + grin, 1, ""},
        {"é" + grin, 2, "é"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cutToUtf16Length(c.text, c.maxUnits), c.expected)
            << c.text.toStdString() << " / " << c.maxUnits;
}

} // namespace
} // namespace orvane
