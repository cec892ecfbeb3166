/*
 * Converts snippets to and from JSON text: the list functions hand each element to the
 * single-snippet functions, so the format of one snippet is defined in one place.
 */
#include "features/snippets/data/snippet_codec.h"

#include "core/storage/json_object_reader.h"
#include "core/storage/json_text.h"
#include "core/utils/iso_timestamp.h"

namespace orvane {

nlohmann::ordered_json SnippetCodec::toJson(const Snippet &snippet)
{
    nlohmann::ordered_json object;
    object["id"] = toJsonString(snippet.id);
    object["trigger"] = toJsonString(snippet.trigger);
    object["content"] = toJsonString(snippet.content);
    object["createdAt"] = toJsonString(formatLocalIsoTimestamp(snippet.createdAt));
    return object;
}

Snippet SnippetCodec::fromJson(const nlohmann::ordered_json &value)
{
    const JsonObjectReader reader(value, "snippet");
    // The braces fill Snippet by position. The first three values are all texts, so swapping two
    // would still compile but mix up the fields.
    return {reader.text("id"), reader.text("trigger"), reader.text("content"), reader.date("createdAt")};
}

QString SnippetCodec::encode(const QList<Snippet> &snippets)
{
    return encodeJsonList(snippets, &SnippetCodec::toJson);
}

QList<Snippet> SnippetCodec::decode(const QString &text)
{
    return decodeJsonList<Snippet>(text, &SnippetCodec::fromJson);
}

} // namespace orvane
