#pragma once

#include "core/models/ai_toggles.h"
#include "features/history/data/transcription_record.h"

#include <nlohmann/json.hpp>

#include <QList>

namespace orvane {

// The stored form of the history: a JSON array of objects with "id", "raw_text", "polished_text",
// "toggles_used", "mode", "app_context", "word_count" and "created_at", keys in this order (absent
// values as null), newest first.
class TranscriptionRecordCodec
{
public:
    static nlohmann::ordered_json toJson(const TranscriptionRecord &record);
    // "id" and "raw_text" must be texts; "mode" defaults to "raw", "word_count" (truncated) to 0; a
    // "created_at" that is missing or not a date gives `loadTime`. Other violations throw
    // UndecodableDataError.
    static TranscriptionRecord fromJson(const nlohmann::ordered_json &value, Clock::WallTime loadTime);

    static QString encode(const QList<TranscriptionRecord> &records);
    // Elements that are not objects are skipped; an object that cannot be read makes the whole text
    // unreadable (UndecodableDataError).
    static QList<TranscriptionRecord> decode(const QString &text, Clock::WallTime loadTime);

    // The text kept in togglesUsed: the switches as a compact JSON object.
    static QString encodeToggles(const AiToggles &toggles);
};

} // namespace orvane
