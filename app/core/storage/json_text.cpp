/*
 * Converts between Qt's UTF-16 texts and the UTF-8 strings of JSON values, and between lists and
 * their stored text. The text-list functions use the header's list templates, which in turn call
 * dumpJson() and parseJsonArray() here.
 */
#include "core/storage/json_text.h"

#include "core/storage/undecodable_data_error.h"

namespace orvane {

nlohmann::ordered_json parseJsonArray(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // The final `false` turns parse exceptions off: malformed or empty input yields a discarded
    // value, which the next test reports as UndecodableDataError.
    auto value = nlohmann::ordered_json::parse(utf8.cbegin(), utf8.cend(), nullptr, false);
    if (value.is_discarded())
        throw UndecodableDataError("not JSON");
    if (!value.is_array())
        throw UndecodableDataError("not a JSON array");
    return value;
}

QString dumpJson(const nlohmann::ordered_json &value)
{
    const std::string text = value.dump();
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toJsonString(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // The explicit size keeps a text with an embedded NUL whole.
    return {utf8.constData(), static_cast<std::size_t>(utf8.size())};
}

QString fromJsonString(const nlohmann::ordered_json &value)
{
    // The value must already be known to be a string; otherwise get_ref throws the JSON library's
    // own type error.
    const auto &text = value.get_ref<const std::string &>();
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

nlohmann::ordered_json toJsonStringOrNull(const std::optional<QString> &text)
{
    // An empty text stays "" and does not become null.
    return text ? nlohmann::ordered_json(toJsonString(*text)) : nlohmann::ordered_json();
}

QString encodeTextList(const QList<QString> &texts)
{
    return encodeJsonList(texts, &toJsonString);
}

QList<QString> decodeTextList(const QString &text, const char *notATextReason)
{
    return decodeJsonList<QString>(text, [notATextReason](const nlohmann::ordered_json &element) {
        if (!element.is_string())
            throw UndecodableDataError(notATextReason);
        return fromJsonString(element);
    });
}

} // namespace orvane
