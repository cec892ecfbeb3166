#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace orvane {

// The Google OAuth client of the desktop sign-in: build constants, each overridable at run time
// (ORVANE_GOOGLE_CLIENT_ID, ORVANE_GOOGLE_CLIENT_SECRET, ORVANE_GOOGLE_AUTH_URL, ORVANE_GOOGLE_TOKEN_URL).
// The client secret of an installed application is not secret to Google; it only identifies the client.
// No client id means no Google sign-in.
struct GoogleOAuthConfig
{
    QString clientId;
    QString clientSecret;
    QString authorizationEndpoint;
    QString tokenEndpoint;

    bool isConfigured() const { return !clientId.isEmpty(); }

    static GoogleOAuthConfig fromEnvironment(const QProcessEnvironment &environment
                                             = QProcessEnvironment::systemEnvironment());
};

} // namespace orvane
