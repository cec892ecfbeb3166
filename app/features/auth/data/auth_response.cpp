/*
 * Reads the backend's session answer strictly, throwing on a missing or mistyped field instead of
 * filling in a default.
 */
#include "features/auth/data/auth_response.h"

#include "features/auth/data/auth_user_json.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace orvane {

AuthResponse AuthResponse::fromJson(const QByteArray &body)
{
    const auto json = nlohmann::ordered_json::parse(body.toStdString());
    if (!json.is_object())
        throw std::invalid_argument("the answer is not a JSON object");
    const auto &expiresIn = json.at("expiresIn");
    if (!expiresIn.is_number())
        throw std::invalid_argument("\"expiresIn\" is not a number");
    // The lifetime is read as a double and cut to whole seconds, so 3600 and 3600.9 both become
    // 3600.
    return {.accessToken = QString::fromStdString(json.at("accessToken").get<std::string>()),
            .expiresIn = static_cast<qint64>(expiresIn.get<double>()),
            .user = authUserFromJson(json.at("user"))};
}

} // namespace orvane
