#pragma once

// Helpers for the stores' codecs, the only code that sees JSON values.

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>

#include <optional>
#include <string>

namespace orvane {

// The stored text as a JSON array; UndecodableDataError when it is not JSON or not an array.
nlohmann::ordered_json parseJsonArray(const QString &text);

// Compact JSON text with the keys in insertion order.
QString dumpJson(const nlohmann::ordered_json &value);

std::string toJsonString(const QString &text);
QString fromJsonString(const nlohmann::ordered_json &value);
// The text as a JSON string, or null when it is absent.
nlohmann::ordered_json toJsonStringOrNull(const std::optional<QString> &text);

// The JSON text of an array holding toJson(item) for each item, in list order.
template<typename T, typename ToJson>
QString encodeJsonList(const QList<T> &items, ToJson toJson)
{
    auto array = nlohmann::ordered_json::array();
    for (const T &item : items)
        array.push_back(toJson(item));
    return dumpJson(array);
}

// A list of texts as a JSON array of strings, and back: the first element that is not a string makes the
// whole text unreadable (UndecodableDataError with `notATextReason`).
QString encodeTextList(const QList<QString> &texts);
QList<QString> decodeTextList(const QString &text, const char *notATextReason);

// fromJson applied to every element of the array in `text`; the first element it cannot read makes the
// whole text unreadable (UndecodableDataError).
template<typename T, typename FromJson>
QList<T> decodeJsonList(const QString &text, FromJson fromJson)
{
    const auto array = parseJsonArray(text);
    QList<T> items;
    items.reserve(static_cast<qsizetype>(array.size()));
    for (const auto &element : array)
        items.append(fromJson(element));
    return items;
}

} // namespace orvane
