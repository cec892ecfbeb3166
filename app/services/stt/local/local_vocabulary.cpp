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

// Joins a phrase's words into the one entry the decoder learns for it; the decoder's words hold no
// underscore, so an entry of this form is always one of ours.
const QLatin1Char kPhraseJoiner('_');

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
    // Every word is pronounced before any is added, so a half-pronounceable term leaves no trace.
    QStringList phrasePhones;
    QList<std::pair<QString, QString>> toAdd;
    for (const QString &word : words) {
        std::optional<QString> phones = decoder.pronunciation(word);
        if (!phones) {
            if (!pronouncer_)
                pronouncer_.emplace();
            phones = pronouncer_->pronounce(word);
            if (!phones)
                return false;
            toAdd.append({word, *phones});
        }
        phrasePhones << *phones;
    }
    // A phrase is also one entry of its own: the decoder then weighs the whole phrase against other
    // word sequences, instead of taking its first word and guessing the rest from the language model
    // (which turned "Zyxqorp Labs" into "zyxqorp landis").
    const QString phrase = words.join(kPhraseJoiner);
    if (words.size() > 1 && !decoder.knows(phrase))
        toAdd.append({phrase, phrasePhones.join(QLatin1Char(' '))});
    for (const auto &[word, phones] : toAdd) {
        if (!decoder.addWord(word, phones))
            return false;
    }
    if (words.size() > 1)
        addSpelling(phrase, term);
    const QString recognised = words.join(QLatin1Char(' '));
    if (recognised != term)
        addSpelling(recognised, term);
    return true;
}

void LocalVocabulary::addSpelling(const QString &recognised, const QString &written)
{
    spellings_.append({recognised, written});
    // Longer phrases first, so "visual studio code" wins over "visual studio".
    std::stable_sort(spellings_.begin(), spellings_.end(), [](const Spelling &a, const Spelling &b) {
        return a.recognised.size() > b.recognised.size();
    });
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
