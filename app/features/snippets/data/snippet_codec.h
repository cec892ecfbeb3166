#pragma once

#include "core/models/snippet.h"

#include <nlohmann/json.hpp>

#include <QList>

namespace orvane {

// The stored form of snippets: a JSON array of objects with "id", "trigger", "content" and "createdAt"
// (local ISO-8601 time without zone), keys in this order.
class SnippetCodec
{
public:
    static nlohmann::ordered_json toJson(const Snippet &snippet);
    // All four members must be texts and "createdAt" a date and time (else UndecodableDataError).
    static Snippet fromJson(const nlohmann::ordered_json &value);

    static QString encode(const QList<Snippet> &snippets);
    // Any element that cannot be read makes the whole text unreadable (UndecodableDataError).
    static QList<Snippet> decode(const QString &text);
};

} // namespace orvane
