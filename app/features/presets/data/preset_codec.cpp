/*
 * Converts presets to JSON and back. The list functions hand the conversion of a single preset to
 * the shared list helpers, so toJson() and fromJson() alone decide the stored fields.
 */
#include "features/presets/data/preset_codec.h"

#include "core/models/ai_toggles_codec.h"
#include "core/storage/json_object_reader.h"
#include "core/storage/json_text.h"

namespace orvane {

nlohmann::ordered_json PresetCodec::toJson(const Preset &preset)
{
    // This type keeps keys in the order they are inserted, so the assignments below fix the stored
    // order.
    nlohmann::ordered_json object;
    object["id"] = toJsonString(preset.id);
    object["name"] = toJsonString(preset.name);
    object["toggles"] = AiTogglesCodec::toJson(preset.toggles);
    object["isDefault"] = preset.isDefault;
    return object;
}

Preset PresetCodec::fromJson(const nlohmann::ordered_json &value)
{
    const JsonObjectReader reader(value, "preset");
    const auto *toggles = reader.member("toggles");
    const auto isDefault = reader.optionalBool("isDefault");
    // Without "toggles" a null JSON value is passed on. An "isDefault" of false still wins over an
    // "is_default" of true.
    return {
        reader.text("id"),
        reader.text("name"),
        AiTogglesCodec::fromJson(toggles ? *toggles : nlohmann::ordered_json()),
        isDefault ? *isDefault : reader.optionalBool("is_default").value_or(false),
    };
}

QString PresetCodec::encode(const QList<Preset> &presets)
{
    return encodeJsonList(presets, &PresetCodec::toJson);
}

QList<Preset> PresetCodec::decode(const QString &text)
{
    return decodeJsonList<Preset>(text, &PresetCodec::fromJson);
}

} // namespace orvane
