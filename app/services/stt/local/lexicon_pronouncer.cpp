#include "services/stt/local/lexicon_pronouncer.h"

#include <flite/flite.h>

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

// Part of libflite_cmulex, whose header is not installed.
extern "C" cst_lexicon *cmu_lex_init(void);

namespace orvane {

namespace {

// The phones of the recognizer's English acoustic model.
const QSet<QString> &modelPhones()
{
    static const QSet<QString> phones{"AA", "AE", "AH", "AO", "AW", "AY", "B",  "CH", "D",  "DH",
                                      "EH", "ER", "EY", "F",  "G",  "HH", "IH", "IY", "JH", "K",
                                      "L",  "M",  "N",  "NG", "OW", "OY", "P",  "R",  "S",  "SH",
                                      "T",  "TH", "UH", "UW", "V",  "W",  "Y",  "Z",  "ZH"};
    return phones;
}

// The lexicon marks stress with a digit and has two reduced vowels the model folds into others.
std::optional<QString> modelPhone(const char *lexiconPhone)
{
    QString phone = QString::fromLatin1(lexiconPhone).toUpper();
    while (!phone.isEmpty() && phone.back().isDigit())
        phone.chop(1);
    if (phone == QLatin1String("AX"))
        phone = QStringLiteral("AH");
    else if (phone == QLatin1String("AXR"))
        phone = QStringLiteral("ER");
    if (!modelPhones().contains(phone))
        return std::nullopt;
    return phone;
}

} // namespace

LexiconPronouncer::LexiconPronouncer()
    : lexicon_(cmu_lex_init())
{
}

std::optional<QString> LexiconPronouncer::pronounce(const QString &word) const
{
    static const QRegularExpression plainWord(QStringLiteral("^[a-z]+('[a-z]+)?$"));
    const QString lower = word.toLower();
    if (!plainWord.match(lower).hasMatch())
        return std::nullopt;

    const QByteArray spelling = lower.toLatin1();
    cst_val *phones = lex_lookup(lexicon_, spelling.constData(), nullptr, nullptr);
    QStringList mapped;
    bool complete = true;
    for (const cst_val *item = phones; item && complete; item = val_cdr(item)) {
        const std::optional<QString> phone = modelPhone(val_string(val_car(item)));
        if (phone)
            mapped << *phone;
        else
            complete = false;
    }
    delete_val(phones);
    if (!complete || mapped.isEmpty())
        return std::nullopt;
    return mapped.join(QLatin1Char(' '));
}

} // namespace orvane
