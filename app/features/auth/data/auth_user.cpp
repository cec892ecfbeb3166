/*
 * Converts a user to the JSON text kept in the secret store and back, leaving the field rules to
 * the shared JSON functions.
 */
#include "features/auth/data/auth_user.h"

#include "features/auth/data/auth_user_json.h"

#include <nlohmann/json.hpp>

namespace orvane {

QString AuthUser::toJsonText() const
{
    return QString::fromStdString(authUserToJson(*this).dump());
}

AuthUser AuthUser::fromJsonText(const QString &text)
{
    return authUserFromJson(nlohmann::ordered_json::parse(text.toStdString()));
}

} // namespace orvane
