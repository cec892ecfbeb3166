#pragma once

#include "core/models/ai_toggles.h"

#include <nlohmann/json.hpp>

namespace orvane {

// The JSON form of the four switches, as presets and history records store them: an object with the
// booleans "removeFillers", "fixGrammar", "restructure", "formatForContext", in this order.
class AiTogglesCodec
{
public:
    static nlohmann::ordered_json toJson(const AiToggles &toggles);
    // Something other than an object reads as all four off; inside one, an absent switch is off and a
    // switch that is not a boolean throws UndecodableDataError.
    static AiToggles fromJson(const nlohmann::ordered_json &value);
};

} // namespace orvane
