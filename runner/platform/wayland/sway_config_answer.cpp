/*
 * Turns sway's JSON reply into a QString, checking its shape before each access.
 */
#include "platform/wayland/sway_config_answer.h"

#include <nlohmann/json.hpp>

namespace orvane {

std::optional<QString> SwayConfigAnswer::decode(const QByteArray &payload)
{
    // With exceptions off, input that cannot be parsed yields a discarded value, which is no
    // object.
    const nlohmann::json answer = nlohmann::json::parse(payload.begin(), payload.end(), nullptr, false);
    if (!answer.is_object())
        return std::nullopt;
    const auto config = answer.find("config");
    if (config == answer.end() || !config->is_string())
        return std::nullopt;
    return QString::fromStdString(config->get_ref<const std::string &>());
}

} // namespace orvane
