/*
 * Converts the switches to and from JSON; toJson() sets every key, while fromJson() accepts
 * missing ones.
 */
#include "core/models/ai_toggles_codec.h"

#include "core/storage/json_object_reader.h"

namespace orvane {

nlohmann::ordered_json AiTogglesCodec::toJson(const AiToggles &toggles)
{
    // ordered_json keeps insertion order, so these assignments fix the key order of the stored
    // text.
    nlohmann::ordered_json object;
    object["removeFillers"] = toggles.removeFillers;
    object["fixGrammar"] = toggles.fixGrammar;
    object["restructure"] = toggles.restructure;
    object["formatForContext"] = toggles.formatForContext;
    return object;
}

AiToggles AiTogglesCodec::fromJson(const nlohmann::ordered_json &value)
{
    if (!value.is_object())
        return {false, false, false, false};
    const JsonObjectReader reader(value, "toggles object");
    // An absent key does not take the AiToggles default: an empty object gives removeFillers
    // false, not true.
    return {
        reader.optionalBool("removeFillers").value_or(false),
        reader.optionalBool("fixGrammar").value_or(false),
        reader.optionalBool("restructure").value_or(false),
        reader.optionalBool("formatForContext").value_or(false),
    };
}

} // namespace orvane
