/*
 * Checks that text is split at the boundaries a reader sees rather than between UTF-16 units, so
 * accents, skin tones, surrogate pairs and a CR LF stay in one piece, and empty text gives no
 * pieces.
 */
#include "grapheme_clusters.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(GraphemeClustersTest, EachUserPerceivedCharacterStaysWhole)
{
    const QList<std::pair<QString, QStringList>> cases{
        {"", {}},
        {"ab", {"a", "b"}},
        {"é👍🏽", {"é", "👍🏽"}}, // emoji + skin-tone modifier: one
        {QString("e") + QChar(0x0301) + "x", {QString("e") + QChar(0x0301), "x"}}, // combining accent
        {"𝄞a", {"𝄞", "a"}}, // surrogate pair
        {"a\r\nb", {"a", "\r\n", "b"}},
    };
    for (const auto &[text, clusters] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(graphemeClusters(text), clusters);
    }
}

} // namespace
} // namespace orvane
