#include "features/notes/data/note_codec.h"

#include "core/storage/json_object_reader.h"
#include "core/storage/json_text.h"
#include "core/utils/iso_timestamp.h"

namespace orvane {

nlohmann::ordered_json NoteCodec::toJson(const Note &note)
{
    nlohmann::ordered_json object;
    object["id"] = toJsonString(note.id);
    object["title"] = toJsonStringOrNull(note.title);
    object["content"] = toJsonString(note.content);
    object["createdAt"] = toJsonString(formatLocalIsoTimestamp(note.createdAt));
    object["updatedAt"] = toJsonStringOrNull(
        note.updatedAt ? std::optional(formatLocalIsoTimestamp(*note.updatedAt)) : std::nullopt);
    return object;
}

Note NoteCodec::fromJson(const nlohmann::ordered_json &value)
{
    const JsonObjectReader reader(value, "note");
    return {reader.text("id"), reader.optionalText("title"), reader.text("content"), reader.date("createdAt"),
            reader.optionalDate("updatedAt")};
}

QString NoteCodec::encode(const QList<Note> &notes)
{
    return encodeJsonList(notes, &NoteCodec::toJson);
}

QList<Note> NoteCodec::decode(const QString &text)
{
    return decodeJsonList<Note>(text, &NoteCodec::fromJson);
}

} // namespace orvane
