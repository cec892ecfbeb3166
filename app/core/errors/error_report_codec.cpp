/*
 * Turns error reports into JSON in two stages. A map is first encoded to text for storage, and at
 * upload time that text is parsed back so it nests as real JSON instead of a quoted string. Both
 * directions build ordered values, so members come out in the order they were inserted.
 */
#include "core/errors/error_report_codec.h"

#include "core/storage/json_text.h"

namespace orvane {

namespace {

// Recurses through lists and maps, so nesting of any depth keeps its structure; an invalid variant
// becomes JSON null.
nlohmann::ordered_json toJsonValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr: return nullptr;
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float: return value.toDouble();
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        auto array = nlohmann::ordered_json::array();
        for (const QVariant &item : value.toList())
            array.push_back(toJsonValue(item));
        return array;
    }
    case QMetaType::QVariantMap: {
        auto object = nlohmann::ordered_json::object();
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object[toJsonString(it.key())] = toJsonValue(it.value());
        return object;
    }
    // Plain strings take this branch too, along with types that have no case of their own, such as
    // dates.
    default: return toJsonString(value.toString());
    }
}

// The stored JSON value, or nothing when the text is absent or is not JSON.
std::optional<nlohmann::ordered_json> storedJson(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    // The last argument turns exceptions off: malformed text yields a discarded value, which must
    // be checked before use.
    auto value = nlohmann::ordered_json::parse(text->toStdString(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

} // namespace

QString encodeReportMap(const QVariantMap &map)
{
    return dumpJson(toJsonValue(map));
}

QByteArray encodeErrorUpload(const QList<ErrorReport> &reports)
{
    auto array = nlohmann::ordered_json::array();
    for (const ErrorReport &report : reports) {
        nlohmann::ordered_json element = {
            {"id", toJsonString(report.id)},
            {"timestamp", toJsonString(report.timestamp)},
            {"error", toJsonString(report.error)},
        };
        if (report.stackTrace)
            element["stackTrace"] = toJsonString(*report.stackTrace);
        // An absent or unreadable context costs only this member; the rest of the report is still
        // sent.
        if (auto context = storedJson(report.context))
            element["context"] = std::move(*context);
        if (auto deviceInfo = storedJson(report.deviceInfo))
            element["deviceInfo"] = std::move(*deviceInfo);
        array.push_back(std::move(element));
    }
    return dumpJson(nlohmann::ordered_json{{"reports", std::move(array)}}).toUtf8();
}

} // namespace orvane
