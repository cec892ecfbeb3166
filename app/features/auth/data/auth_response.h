#pragma once

#include "features/auth/data/auth_user.h"

#include <QByteArray>
#include <QString>

namespace orvane {

// The backend's answer to a login or a refresh.
struct AuthResponse
{
    QString accessToken{};
    qint64 expiresIn = 0; // seconds
    AuthUser user{};

    // Throws std::exception when the body is not a JSON object with a string "accessToken", a number
    // "expiresIn" and an object "user".
    static AuthResponse fromJson(const QByteArray &body);
};

} // namespace orvane
