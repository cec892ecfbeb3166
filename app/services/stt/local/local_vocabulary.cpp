#include "services/stt/local/local_vocabulary.h"

#include "services/stt/local/pocket_sphinx_decoder.h"

#include <QRegularExpression>

#include <algorithm>

namespace orvane {

namespace {

// A term's words as the recognizer writes them: lower case, hyphens and spaces as word breaks.
QStringList recognisedWords(const QString &term)
{
    static const QRegularExpression breaks(QStringLiteral("[\\s-]+"));
    return term.toLower().split(breaks, Qt::SkipEmptyParts);
}

} // namespace

QStringList LocalVocabulary::install(const QStringList &terms, PocketSphinxDecoder &decoder)
{
    QStringList skipped;
    for (const QString &raw : terms) {
        const QString term = raw.trimmed();
        if (term.isEmpty() || seen_.contains(term))
            continue;
        seen_.insert(term);
        if (!teach(term, decoder))
            skipped << term;
    }
    return skipped;
}

bool LocalVocabulary::teach(const QString &term, PocketSphinxDecoder &decoder)
{
    const QStringList words = recognisedWords(term);
    if (words.isEmpty())
        return false;
    // Every word is checked before any is added, so a half-pronounceable term leaves no trace.
    QList<std::pair<QString, QString>> toAdd;
    for (const QString &word : words) {
        if (decoder.knows(word))
            continue;
        if (!pronouncer_)
            pronouncer_.emplace();
        const std::optional<QString> phones = pronouncer_->pronounce(word);
        if (!phones)
            return false;
        toAdd.append({word, *phones});
    }
    for (const auto &[word, phones] : toAdd) {
        if (!decoder.addWord(word, phones))
            return false;
    }
    const QString recognised = words.join(QLatin1Char(' '));
    if (recognised != term) {
        spellings_.append({recognised, term});
        // Longer phrases first, so "visual studio code" wins over "visual studio".
        std::stable_sort(spellings_.begin(), spellings_.end(), [](const Spelling &a, const Spelling &b) {
            return a.recognised.size() > b.recognised.size();
        });
    }
    return true;
}

QString LocalVocabulary::respell(const QString &text) const
{
    QString result = text;
    for (const Spelling &spelling : spellings_) {
        const QRegularExpression whole(QStringLiteral("(?<![\\w'])")
                                       + QRegularExpression::escape(spelling.recognised)
                                       + QStringLiteral("(?![\\w'])"));
        result.replace(whole, spelling.written);
    }
    return result;
}

} // namespace orvane
