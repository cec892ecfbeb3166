#pragma once

#include "services/stt/local/lexicon_pronouncer.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

class PocketSphinxDecoder;

// The user's custom vocabulary in the offline recognizer: words the decoder does not know yet are added
// with a pronunciation, a term of several words also as one phrase, and recognised terms get back the
// user's own spelling and capitals ("kubernetes" becomes "Kubernetes"). Lives on the recognizer's thread
// with the decoder.
class LocalVocabulary final
{
public:
    // Teaches `decoder` every term not taught before; returns the terms that could not be pronounced
    // (each reported once; they are not retried).
    QStringList install(const QStringList &terms, PocketSphinxDecoder &decoder);

    // `text` (lower-case recognised words) with every whole occurrence of a term spelled as the user
    // spelled it.
    QString respell(const QString &text) const;

private:
    struct Spelling
    {
        QString recognised;
        QString written;
    };

    bool teach(const QString &term, PocketSphinxDecoder &decoder);
    void addSpelling(const QString &recognised, const QString &written);

    std::optional<LexiconPronouncer> pronouncer_;
    QSet<QString> seen_;
    QList<Spelling> spellings_;
};

} // namespace orvane
