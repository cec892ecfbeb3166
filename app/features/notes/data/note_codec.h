#pragma once

#include "features/notes/data/note.h"

#include <nlohmann/json.hpp>

#include <QList>

namespace orvane {

// The stored form of notes: a JSON array of objects with "id", "title", "content", "createdAt" and
// "updatedAt", keys in this order, newest first; an absent title or update time is null.
class NoteCodec
{
public:
    static nlohmann::ordered_json toJson(const Note &note);
    // "id", "content" and "createdAt" must be texts, "title" a text or null, "createdAt" a date and time,
    // and "updatedAt", unless absent or null, a date and time (else UndecodableDataError).
    static Note fromJson(const nlohmann::ordered_json &value);

    static QString encode(const QList<Note> &notes);
    // Any element that cannot be read makes the whole text unreadable (UndecodableDataError).
    static QList<Note> decode(const QString &text);
};

} // namespace orvane
