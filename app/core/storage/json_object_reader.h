#pragma once

#include "core/utils/clock.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

namespace orvane {

// Reads the members of one stored JSON object for a codec. A member of the wrong kind throws
// UndecodableDataError naming the record and the key; "optional" members may also be absent or null.
class JsonObjectReader
{
public:
    // `record` names the kind of object in error texts ("snippet"); `value` must outlive the reader.
    JsonObjectReader(const nlohmann::ordered_json &value, const char *record);

    QString text(const char *key) const;
    std::optional<QString> optionalText(const char *key) const;
    // A text that parses as an ISO-8601 date and time.
    Clock::WallTime date(const char *key) const;
    std::optional<Clock::WallTime> optionalDate(const char *key) const;
    std::optional<bool> optionalBool(const char *key) const;
    // The member, or nullptr when it is absent or null.
    const nlohmann::ordered_json *member(const char *key) const;

    [[noreturn]] void fail(const char *key, const char *expected) const;

private:
    const nlohmann::ordered_json &value_;
    const char *record_;
};

} // namespace orvane
