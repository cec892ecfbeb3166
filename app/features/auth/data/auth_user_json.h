#pragma once

#include "features/auth/data/auth_user.h"

#include <nlohmann/json.hpp>

namespace orvane {

// The JSON object of a user, shared by its stored text and the backend's answers.
nlohmann::ordered_json authUserToJson(const AuthUser &user);
// Throws std::exception when a key is missing or mistyped.
AuthUser authUserFromJson(const nlohmann::ordered_json &json);

} // namespace orvane
