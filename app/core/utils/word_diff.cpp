#include "core/utils/word_diff.h"

#include "core/utils/lcs_bit_table.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace orvane {

namespace {

// The words of a text: the pieces between runs of white space, without empty ones.
QStringList _tokenize(const QString &text)
{
    QStringList words;
    qsizetype start = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isSpace()) {
            if (start >= 0)
                words.append(text.mid(start, i - start));
            start = -1;
        } else if (start < 0) {
            start = i;
        }
    }
    if (start >= 0)
        words.append(text.mid(start));
    return words;
}

// Numbers the words so that two words get the same id exactly when they are equal ignoring case.
class WordIds
{
public:
    std::vector<int> of(const QStringList &words)
    {
        std::vector<int> ids;
        ids.reserve(static_cast<std::size_t>(words.size()));
        for (const QString &word : words) {
            const QString key = word.toLower();
            auto known = ids_.constFind(key);
            if (known == ids_.constEnd())
                known = ids_.insert(key, static_cast<int>(ids_.size()));
            ids.push_back(*known);
        }
        return ids;
    }

private:
    QHash<QString, int> ids_;
};

struct Step
{
    qsizetype word; // index into the new words for unchanged and added, the old words for removed
    DiffType type;
};

} // namespace

QList<DiffSegment> computeWordDiff(const QString &oldText, const QString &newText)
{
    const QStringList oldWords = _tokenize(oldText);
    const QStringList newWords = _tokenize(newText);
    WordIds wordIds;
    const std::vector<int> a = wordIds.of(oldWords);
    const std::vector<int> b = wordIds.of(newWords);
    const LcsBitTable table(a, b);

    // Walk back from the end. On a tie between dropping an old word and taking a new one the new word
    // is taken first, which puts a removed word before the added word that replaces it.
    std::vector<Step> steps;
    steps.reserve(a.size() + b.size());
    qsizetype i = oldWords.size();
    qsizetype j = newWords.size();
    while (i > 0 || j > 0) {
        if (i > 0 && j > 0 && a[static_cast<std::size_t>(i - 1)] == b[static_cast<std::size_t>(j - 1)]) {
            steps.push_back({j - 1, DiffType::unchanged});
            --i;
            --j;
        } else if (j == 0 || (i > 0 && table.length(i, j - 1) < table.length(i - 1, j))) {
            steps.push_back({i - 1, DiffType::removed});
            --i;
        } else {
            steps.push_back({j - 1, DiffType::added});
            --j;
        }
    }

    QList<DiffSegment> segments;
    std::reverse(steps.begin(), steps.end()); // into reading order
    for (const Step &step : steps) {
        const QString &word
            = step.type == DiffType::removed ? oldWords.at(step.word) : newWords.at(step.word);
        if (!segments.isEmpty() && segments.last().type == step.type)
            segments.last().text += QLatin1Char(' ') + word;
        else
            segments.append({word, step.type});
    }
    return segments;
}

} // namespace orvane
