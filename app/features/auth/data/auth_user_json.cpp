/*
 * Defines the one JSON shape of a user, so stored text and backend answers are held to the same
 * rules.
 */
#include "features/auth/data/auth_user_json.h"

#include <stdexcept>

namespace orvane {

namespace {

// at() throws when the key is missing and get() when the value is not a string, null included.
QString requiredText(const nlohmann::ordered_json &json, const char *key)
{
    return QString::fromStdString(json.at(key).get<std::string>());
}

} // namespace

nlohmann::ordered_json authUserToJson(const AuthUser &user)
{
    nlohmann::ordered_json json;
    json["id"] = user.id.toStdString();
    json["email"] = user.email.toStdString();
    // The key is written even without a name, because authUserFromJson() rejects an object that
    // lacks it.
    json["name"]
        = user.name ? nlohmann::ordered_json(user.name->toStdString()) : nlohmann::ordered_json(nullptr);
    json["provider"] = user.provider.toStdString();
    return json;
}

AuthUser authUserFromJson(const nlohmann::ordered_json &json)
{
    if (!json.is_object())
        throw std::invalid_argument("a user is not a JSON object");
    AuthUser user{.id = requiredText(json, "id"),
                  .email = requiredText(json, "email"),
                  .name = {},
                  .provider = requiredText(json, "provider")};
    const auto name = json.find("name");
    if (name == json.end())
        throw std::invalid_argument("a user has no \"name\"");
    // Null leaves the name unset; a value that is neither null nor a string throws in get().
    if (!name->is_null())
        user.name = QString::fromStdString(name->get<std::string>());
    return user;
}

} // namespace orvane
