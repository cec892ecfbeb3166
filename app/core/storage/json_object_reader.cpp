/*
 * Reads typed members of one JSON object and turns a mismatch into an UndecodableDataError.
 * Lookups go through member(), which folds absent and null into nullptr; the required readers then
 * fail, while the optional ones return nothing. Dates build on text() and so share its checks.
 */
#include "core/storage/json_object_reader.h"

#include "core/storage/json_text.h"
#include "core/storage/undecodable_data_error.h"
#include "core/utils/iso_timestamp.h"

#include <string>

namespace orvane {

JsonObjectReader::JsonObjectReader(const nlohmann::ordered_json &value, const char *record)
    : value_(value)
    , record_(record)
{
    // Checked up front because find() on an array or a number just returns end(), which would make
    // each optional member look absent.
    if (!value_.is_object())
        throw UndecodableDataError(std::string("a ") + record_ + " is not a JSON object");
}

const nlohmann::ordered_json *JsonObjectReader::member(const char *key) const
{
    const auto found = value_.find(key);
    if (found == value_.end() || found->is_null())
        return nullptr;
    return &*found;
}

void JsonObjectReader::fail(const char *key, const char *expected) const
{
    // For record "snippet" and key "id" the text reads: a snippet's "id" is not a text.
    throw UndecodableDataError(std::string("a ") + record_ + "'s \"" + key + "\" is not " + expected);
}

QString JsonObjectReader::text(const char *key) const
{
    const auto *found = member(key);
    if (!found || !found->is_string())
        fail(key, "a text");
    return fromJsonString(*found);
}

std::optional<QString> JsonObjectReader::optionalText(const char *key) const
{
    const auto *found = member(key);
    if (!found)
        return std::nullopt;
    if (!found->is_string())
        fail(key, "a text");
    return fromJsonString(*found);
}

Clock::WallTime JsonObjectReader::date(const char *key) const
{
    const auto parsed = parseIsoTimestamp(text(key));
    if (!parsed)
        fail(key, "a date and time");
    // fail() does not return, so `parsed` holds a value here.
    return *parsed;
}

std::optional<Clock::WallTime> JsonObjectReader::optionalDate(const char *key) const
{
    // Only an absent or null member gives nothing; one that is present but does not parse still
    // throws from date().
    if (!member(key))
        return std::nullopt;
    return date(key);
}

std::optional<bool> JsonObjectReader::optionalBool(const char *key) const
{
    const auto *found = member(key);
    if (!found)
        return std::nullopt;
    if (!found->is_boolean())
        fail(key, "a boolean");
    return found->get<bool>();
}

} // namespace orvane
