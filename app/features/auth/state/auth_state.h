#pragma once

#include "features/auth/data/auth_user.h"

#include <QString>

#include <optional>

namespace orvane {

enum class AuthStatus { unauthenticated, loading, authenticated };

// Which sign-in is running, so a screen can mark its button busy.
enum class AuthProvider { google, apple };

// The account as screens see it.
struct AuthState
{
    AuthStatus status = AuthStatus::unauthenticated;
    std::optional<AuthUser> user{};
    // The user-facing text of the last failed sign-in.
    std::optional<QString> errorMessage{};
    std::optional<AuthProvider> pendingProvider{};

    bool operator==(const AuthState &) const = default;

    // A sign-in has started: keeps the user, clears the previous error.
    AuthState loading(AuthProvider provider) const
    {
        return {.status = AuthStatus::loading, .user = user, .errorMessage = {}, .pendingProvider = provider};
    }
    static AuthState authenticated(AuthUser user)
    {
        return {.status = AuthStatus::authenticated,
                .user = std::move(user),
                .errorMessage = {},
                .pendingProvider = {}};
    }
    static AuthState failed(QString errorMessage)
    {
        return {.status = AuthStatus::unauthenticated,
                .user = {},
                .errorMessage = std::move(errorMessage),
                .pendingProvider = {}};
    }
};

} // namespace orvane
