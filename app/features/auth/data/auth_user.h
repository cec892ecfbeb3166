#pragma once

#include <QString>

#include <optional>

namespace orvane {

// The signed-in user as the backend describes it.
struct AuthUser
{
    QString id{};
    QString email{};
    std::optional<QString> name{};
    // As the backend reports it: "google" or "apple".
    QString provider{};

    bool operator==(const AuthUser &) const = default;

    // {"id", "email", "name", "provider"} in this order; "name" is null when absent.
    QString toJsonText() const;
    // Throws std::exception unless `id`, `email` and `provider` are strings and `name` a string or null.
    static AuthUser fromJsonText(const QString &text);
};

} // namespace orvane
