/*
 * Builds the sign-in settings by looking up each one in the environment, with the build constant
 * as the default.
 */
#include "services/auth/google_oauth_config.h"

#include "core/config/build_config.h"

namespace orvane {

namespace {

// The default applies only when the variable is absent. One that is set but blank gives an empty
// text, which for the client id turns isConfigured() false.
QString valueOf(const QProcessEnvironment &environment, const char *variable, const char *fallback)
{
    return environment.value(QLatin1String(variable), QString::fromUtf8(fallback)).trimmed();
}

} // namespace

GoogleOAuthConfig GoogleOAuthConfig::fromEnvironment(const QProcessEnvironment &environment)
{
    return {
        .clientId = valueOf(environment, "ORVANE_GOOGLE_CLIENT_ID", build::kGoogleClientId),
        .clientSecret = valueOf(environment, "ORVANE_GOOGLE_CLIENT_SECRET", build::kGoogleClientSecret),
        .authorizationEndpoint = valueOf(environment, "ORVANE_GOOGLE_AUTH_URL", build::kGoogleAuthUrl),
        .tokenEndpoint = valueOf(environment, "ORVANE_GOOGLE_TOKEN_URL", build::kGoogleTokenUrl),
    };
}

} // namespace orvane
