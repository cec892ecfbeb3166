/*
 * Assembles the query string from an ordered list of pairs joined by "&". Values are
 * percent-encoded; the keys are plain literals that need no encoding.
 */
#include "services/stt/deepgram_query_params.h"

#include <QList>
#include <QPair>
#include <QUrl>

namespace orvane {

QString encodeUriComponent(const QString &value)
{
    // The excluded characters stay as they are, and the rest is encoded from UTF-8: a space
    // becomes %20. The output is pure ASCII, so fromLatin1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(value, "!~*'()"));
}

QString buildDeepgramQueryParams(const std::optional<QStringList> &vocabulary, const QString &language,
                                 bool direct)
{
    QList<QPair<QString, QString>> params{
        {QStringLiteral("model"), QStringLiteral("nova-3")},
        {QStringLiteral("language"), language},
        {QStringLiteral("punctuate"), QStringLiteral("true")},
        {QStringLiteral("smart_format"), QStringLiteral("true")},
        {QStringLiteral("encoding"), QStringLiteral("linear16")},
        {QStringLiteral("sample_rate"), QStringLiteral("16000")},
        {QStringLiteral("channels"), QStringLiteral("1")},
        {QStringLiteral("interim_results"), QStringLiteral("true")},
        {QStringLiteral("utterance_end_ms"), QStringLiteral("1000")},
    };
    // Repeated keys are intended: the terms "Qt" and "a b" append keyterm=Qt&keyterm=a%20b, in the
    // order given.
    if (direct && vocabulary)
        for (const QString &term : *vocabulary)
            params.append({QStringLiteral("keyterm"), term});

    QStringList pairs;
    for (const auto &[key, value] : params)
        pairs.append(key + QLatin1Char('=') + encodeUriComponent(value));
    return pairs.join(QLatin1Char('&'));
}

} // namespace orvane
