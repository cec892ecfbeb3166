/*
 * Splits both texts at white space and fills a table in which L[i][j] is the length of the longest
 * common subsequence of the first i old and first j new words, ignoring case, then walks back from
 * L[n][m], reverses what it collected and joins neighbours of one type.
 */
#include "reference_word_diff.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace orvane::test {

QList<DiffSegment> referenceWordDiff(const QString &oldText, const QString &newText)
{
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    const QStringList a = oldText.split(whiteSpace, Qt::SkipEmptyParts);
    const QStringList b = newText.split(whiteSpace, Qt::SkipEmptyParts);
    const auto n = a.size();
    const auto m = b.size();
    const auto lower = [](QStringList words) {
        for (QString &word : words)
            word = word.toLower();
        return words;
    };
    const QStringList lowerA = lower(a);
    const QStringList lowerB = lower(b);
    const auto same = [&](qsizetype i, qsizetype j) { return lowerA.at(i) == lowerB.at(j); };

    std::vector<std::vector<int>> L(n + 1, std::vector<int>(m + 1, 0));
    for (qsizetype i = 1; i <= n; ++i)
        for (qsizetype j = 1; j <= m; ++j)
            L[i][j] = same(i - 1, j - 1) ? L[i - 1][j - 1] + 1 : std::max(L[i - 1][j], L[i][j - 1]);

    QList<DiffSegment> collected;
    qsizetype i = n;
    qsizetype j = m;
    while (i > 0 || j > 0) {
        if (i > 0 && j > 0 && same(i - 1, j - 1)) {
            // The two words may differ in case; the new text's spelling goes out.
            collected.append({b.at(j - 1), DiffType::unchanged});
            --i;
            --j;
        } else if (j == 0 || (i > 0 && L[i][j - 1] < L[i - 1][j])) {
            collected.append({a.at(i - 1), DiffType::removed});
            --i;
        } else {
            // A tie lands here, so the walk takes the added word first and the reversal puts it
            // after the removed one: "the cat" to "the dog" gives removed "cat", then added "dog".
            // With i at 0, only added words remain.
            collected.append({b.at(j - 1), DiffType::added});
            --j;
        }
    }
    std::reverse(collected.begin(), collected.end());

    QList<DiffSegment> merged;
    for (const DiffSegment &segment : collected) {
        if (!merged.isEmpty() && merged.last().type == segment.type)
            merged.last().text += " " + segment.text;
        else
            merged.append(segment);
    }
    return merged;
}

} // namespace orvane::test
