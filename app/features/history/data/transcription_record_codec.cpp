/*
 * Converts history records to and from the JSON text that the repository stores. Writing goes from
 * encode through toJson for each record; reading goes from decode through fromJson, which takes
 * the fields from a JsonObjectReader. One load time is handed down the whole read, so all records
 * without a readable date get the same one.
 */
#include "features/history/data/transcription_record_codec.h"

#include "core/models/ai_toggles_codec.h"
#include "core/storage/json_object_reader.h"
#include "core/storage/json_text.h"
#include "core/utils/iso_timestamp.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane {

namespace {

// Any JSON number, truncated towards zero and held within int's range.
int wordCountOf(const JsonObjectReader &reader)
{
    // An absent count gives 0, but one of another type, such as "12" in quotes, is an error and is
    // not converted.
    const auto *count = reader.member("word_count");
    if (!count)
        return 0;
    if (!count->is_number())
        reader.fail("word_count", "a number");
    // 3.9 becomes 3 and -2.7 becomes -2. The clamp comes before the cast because casting a double
    // outside int's range is undefined; 1e12 ends as int's maximum.
    const double value = std::trunc(count->get<double>());
    return static_cast<int>(
        std::clamp(value, 0.0 + std::numeric_limits<int>::min(), 0.0 + std::numeric_limits<int>::max()));
}

Clock::WallTime createdAtOf(const JsonObjectReader &reader, Clock::WallTime loadTime)
{
    // Unlike the word count, a value of the wrong type is no error here: it falls back to the load
    // time just as an unparsable text does.
    const auto *createdAt = reader.member("created_at");
    if (!createdAt || !createdAt->is_string())
        return loadTime;
    return parseIsoTimestamp(fromJsonString(*createdAt)).value_or(loadTime);
}

} // namespace

nlohmann::ordered_json TranscriptionRecordCodec::toJson(const TranscriptionRecord &record)
{
    // Member by member: an initialiser list would copy every text once more, 500 records at a time.
    nlohmann::ordered_json object;
    object["id"] = toJsonString(record.id);
    object["raw_text"] = toJsonString(record.rawText);
    object["polished_text"] = toJsonStringOrNull(record.polishedText);
    object["toggles_used"] = toJsonStringOrNull(record.togglesUsed);
    object["mode"] = toJsonString(record.mode);
    object["app_context"] = toJsonStringOrNull(record.appContext);
    object["word_count"] = record.wordCount;
    object["created_at"] = toJsonString(formatLocalIsoTimestamp(record.createdAt));
    return object;
}

TranscriptionRecord TranscriptionRecordCodec::fromJson(const nlohmann::ordered_json &value,
                                                       Clock::WallTime loadTime)
{
    const JsonObjectReader reader(value, "history record");
    // The values are matched to the members by position, so their order must follow the
    // declaration order in TranscriptionRecord.
    return {
        reader.text("id"),
        reader.text("raw_text"),
        reader.optionalText("polished_text"),
        reader.optionalText("toggles_used"),
        reader.optionalText("mode").value_or(TranscriptionRecord::kModeRaw),
        reader.optionalText("app_context"),
        wordCountOf(reader),
        createdAtOf(reader, loadTime),
    };
}

QString TranscriptionRecordCodec::encode(const QList<TranscriptionRecord> &records)
{
    return encodeJsonList(records, &TranscriptionRecordCodec::toJson);
}

QList<TranscriptionRecord> TranscriptionRecordCodec::decode(const QString &text, Clock::WallTime loadTime)
{
    const auto array = parseJsonArray(text);
    QList<TranscriptionRecord> records;
    records.reserve(static_cast<qsizetype>(array.size()));
    // For [5, {...}] only the object is read. An exception from fromJson leaves the loop, so no
    // partial list is returned.
    for (const auto &element : array) {
        if (element.is_object())
            records.append(fromJson(element, loadTime));
    }
    return records;
}

QString TranscriptionRecordCodec::encodeToggles(const AiToggles &toggles)
{
    return dumpJson(AiTogglesCodec::toJson(toggles));
}

} // namespace orvane
