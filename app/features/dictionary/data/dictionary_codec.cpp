#include "features/dictionary/data/dictionary_codec.h"

#include "core/storage/json_text.h"
#include "core/storage/undecodable_data_error.h"

namespace orvane {

QString DictionaryCodec::encode(const QStringList &terms)
{
    return encodeJsonList(terms, &toJsonString);
}

QStringList DictionaryCodec::decode(const QString &text)
{
    return decodeJsonList<QString>(text, [](const nlohmann::ordered_json &element) {
        if (!element.is_string())
            throw UndecodableDataError("a dictionary term is not a text");
        return fromJsonString(element);
    });
}

} // namespace orvane
