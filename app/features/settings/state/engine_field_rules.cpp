#include "features/settings/state/engine_field_rules.h"

#include <QUrl>

#include <algorithm>

namespace orvane {

namespace {

bool hasControlCharacters(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.category() == QChar::Other_Control; });
}

bool hasSpaces(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

} // namespace

QString EngineFieldRules::normalisedAddress(const QString &address)
{
    QString text = address.trimmed();
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

std::optional<AppText> EngineFieldRules::checkAddress(const QString &address, bool required)
{
    const QString text = normalisedAddress(address);
    if (text.isEmpty())
        return required ? std::optional(AppText::addressRequired) : std::nullopt;
    if (text.size() > kMaxAddressLength)
        return AppText::fieldTooLong;
    if (hasControlCharacters(text) || hasSpaces(text))
        return AppText::fieldHasControlCharacters;
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.host().isEmpty() || url.hasQuery() || url.hasFragment())
        return AppText::addressNotHttp;
    // The preferences are a plain file: a password in the address would be stored in the clear.
    if (!url.userInfo().isEmpty())
        return AppText::addressHasCredentials;
    return std::nullopt;
}

std::optional<AppText> EngineFieldRules::checkKey(const QString &key)
{
    if (key.size() > kMaxKeyLength)
        return AppText::fieldTooLong;
    if (hasSpaces(key))
        return AppText::keyHasSpaces;
    if (hasControlCharacters(key))
        return AppText::fieldHasControlCharacters;
    return std::nullopt;
}

std::optional<AppText> EngineFieldRules::checkModel(const QString &model, bool required)
{
    const QString text = model.trimmed();
    if (text.isEmpty())
        return required ? std::optional(AppText::modelRequired) : std::nullopt;
    if (text.size() > kMaxModelLength)
        return AppText::fieldTooLong;
    if (hasControlCharacters(text))
        return AppText::fieldHasControlCharacters;
    return std::nullopt;
}

} // namespace orvane
