#pragma once

#include "features/presets/data/preset.h"

#include <nlohmann/json.hpp>

namespace orvane {

// The stored form of presets: a JSON array of objects with "id", "name", "toggles" (the four switches as
// an object) and "isDefault", keys in this order.
class PresetCodec
{
public:
    static nlohmann::ordered_json toJson(const Preset &preset);
    // "id" and "name" must be texts. "toggles" that is not an object means all four off. "isDefault"
    // falls back to the older "is_default", then to false.
    static Preset fromJson(const nlohmann::ordered_json &value);

    static QString encode(const QList<Preset> &presets);
    // Any element that cannot be read makes the whole text unreadable (UndecodableDataError).
    static QList<Preset> decode(const QString &text);
};

} // namespace orvane
