#include "core/errors/report_scrubber.h"

#include "core/utils/text_cut.h"

namespace orvane {

ReportScrubber::ReportScrubber(QStringList knownSecrets)
{
    for (const QString &secret : knownSecrets)
        if (!secret.isEmpty())
            knownSecrets_.append(secret);

    const auto caseless = QRegularExpression::CaseInsensitiveOption;
    const QString marker = kMarker;
    rules_ = {
        // "Authorization: Bearer <token>", and "Token <key>", the recognition service's scheme (written
        // with its capital and a key-sized value, so "the token expired" stays readable).
        {QRegularExpression(QStringLiteral(R"re(\bBearer\s+[A-Za-z0-9\-._~+/]+=*)re"), caseless),
         QStringLiteral("Bearer ") + marker},
        {QRegularExpression(QStringLiteral(R"re(\bToken\s+[A-Za-z0-9\-._~+/]{16,}=*)re")),
         QStringLiteral("Token ") + marker},
        // Query and form values: token=, access_token=, key=, api_key=, apikey=, secret=, password=.
        {QRegularExpression(
             QStringLiteral(
                 R"re(\b((?:access_|refresh_|id_)?token|(?:api[_-]?)?key|apikey|secret|password)=[^&\s#"'),;\]}]+)re"),
             caseless),
         QStringLiteral("\\1=") + marker},
        // JSON members that carry a secret: "apiKey": "...", "accessToken": "...".
        {QRegularExpression(
             QStringLiteral(
                 R"re("((?:access|refresh|id)?_?token|api_?key|secret|password)"\s*:\s*"[^"]*")re"),
             caseless),
         QStringLiteral("\"\\1\":\"") + marker + QLatin1Char('"')},
        // JSON Web Tokens (identity and access tokens): three base64url parts, the first one "{...".
        {QRegularExpression(QStringLiteral(R"re(\beyJ[A-Za-z0-9_-]+\.[A-Za-z0-9_-]+\.[A-Za-z0-9_-]*)re")),
         marker},
        // Keys shaped like the gateways' ("sk-...", "sk-or-v1-...").
        {QRegularExpression(QStringLiteral(R"re(\bsk-[A-Za-z0-9_-]{16,})re")), marker},
        // Long hexadecimal keys (the recognition service's are 40 digits); stack addresses are shorter.
        {QRegularExpression(QStringLiteral(R"re(\b[0-9a-fA-F]{32,}\b)re")), marker},
        {QRegularExpression(
             QStringLiteral(R"re([A-Za-z0-9._%+\-]+@[A-Za-z0-9\-]+(?:\.[A-Za-z0-9\-]+)*\.[A-Za-z]{2,})re")),
         marker},
        // The JSON reader quotes the input it stopped at; that input may be a user's text.
        {QRegularExpression(QStringLiteral(R"re(last read: '.*')re"),
                            QRegularExpression::InvertedGreedinessOption),
         QStringLiteral("last read: ") + marker},
    };
}

QString ReportScrubber::scrub(const QString &text, qsizetype maxLength) const
{
    QString scrubbed = text;
    for (const QString &secret : knownSecrets_)
        scrubbed.replace(secret, kMarker);
    for (const Rule &rule : rules_)
        scrubbed.replace(rule.pattern, rule.replacement);
    return cutToUtf16Length(scrubbed, maxLength);
}

QVariant ReportScrubber::scrub(const QVariant &value) const
{
    switch (value.typeId()) {
    case QMetaType::QString: return scrub(value.toString(), kMaxContextTextLength);
    case QMetaType::QVariantList: {
        QVariantList items = value.toList();
        for (QVariant &item : items)
            item = scrub(item);
        return items;
    }
    case QMetaType::QStringList: {
        QVariantList items;
        for (const QString &item : value.toStringList())
            items.append(scrub(item, kMaxContextTextLength));
        return items;
    }
    case QMetaType::QVariantMap: {
        QVariantMap map = value.toMap();
        for (QVariant &item : map)
            item = scrub(item);
        return map;
    }
    default: return value;
    }
}

} // namespace orvane
