/*
 * Converts a hotkey to and from the JSON text kept in the preferences. Decoding separates text
 * that is broken, which throws, from a valid object that names no key, which yields nothing.
 */
#include "services/hotkey/hotkey_combo_codec.h"

#include "core/storage/json_object_reader.h"
#include "core/storage/json_text.h"
#include "core/storage/undecodable_data_error.h"

#include <nlohmann/json.hpp>

namespace orvane {

QString HotkeyComboCodec::encode(const HotkeyCombo &combo)
{
    // ordered_json keeps the members as inserted; the plain json type would sort them by name.
    nlohmann::ordered_json json{
        {"usbHidUsage", combo.usbHidUsage}, {"alt", combo.alt},   {"shift", combo.shift},
        {"control", combo.control},         {"meta", combo.meta},
    };
    if (combo.isFnKey)
        json["isFnKey"] = true;
    return dumpJson(json);
}

std::optional<HotkeyCombo> HotkeyComboCodec::decode(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // The final false makes a syntax error return a discarded value instead of throwing the
    // library's own exception, so callers see one error type.
    const auto json = nlohmann::ordered_json::parse(utf8.cbegin(), utf8.cend(), nullptr, false);
    if (json.is_discarded())
        throw UndecodableDataError("not JSON");
    if (!json.is_object())
        throw UndecodableDataError("not a JSON object");
    // Checked before the other members, which are neither needed nor validated for Fn. Only the
    // JSON value true matches; 1 or "true" falls through to the ordinary key.
    if (const auto fn = json.find("isFnKey"); fn != json.end() && *fn == true)
        return HotkeyCombo::fnKey();

    const JsonObjectReader reader(json, "hotkey");
    const auto *usage = reader.member("usbHidUsage");
    if (!usage)
        return std::nullopt;
    // The range is checked before the conversion to quint32, which would silently wrap: 4294967296
    // would become 0.
    if (!usage->is_number_integer() || *usage < 0 || *usage > 0xFFFFFFFFLL)
        reader.fail("usbHidUsage", "an integer");
    return HotkeyCombo{
        .usbHidUsage = usage->get<quint32>(),
        .alt = reader.optionalBool("alt").value_or(false),
        .shift = reader.optionalBool("shift").value_or(false),
        .control = reader.optionalBool("control").value_or(false),
        .meta = reader.optionalBool("meta").value_or(false),
    };
}

} // namespace orvane
