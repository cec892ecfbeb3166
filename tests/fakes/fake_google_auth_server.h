#pragma once

#include "fakes/fake_http_server.h"

#include <QMap>
#include <QString>
#include <QUrl>

namespace orvane::fakes {

// Google's authorization and token endpoints on a FakeHttpServer. The authorization endpoint redirects
// the browser to the loopback address it was given, with a fresh code and the request's `state`; the
// token endpoint hands out the ID token only for a code it issued, with the PKCE verifier whose S256
// challenge came with that code, the same client id and the same redirect address.
class FakeGoogleAuthServer final
{
public:
    static constexpr auto kClientId = "orvane-test-client.apps.example";
    static constexpr auto kClientSecret = "desktop-client-secret";

    explicit FakeGoogleAuthServer(FakeHttpServer &http);

    QString authorizationUrl() const;
    QString tokenUrl() const;

    // The ID token the next successful exchange returns; empty leaves "id_token" out of the answer.
    void setIdToken(QString idToken) { idToken_ = std::move(idToken); }
    // Sends the browser back with this `state` instead of the request's.
    void setRedirectState(QString state) { redirectState_ = std::move(state); }
    // Sends the browser back with "error=access_denied" instead of a code.
    void setDenied(bool denied) { denied_ = denied; }

    QString lastCode() const { return lastCode_; }
    QString lastVerifier() const { return lastVerifier_; }
    int tokenExchanges() const { return tokenExchanges_; }
    // Why the last token request was refused, or empty.
    QString lastRefusal() const { return lastRefusal_; }

private:
    struct Grant
    {
        QString challenge;
        QString redirectUri;
    };

    ScriptedResponse authorize(const RecordedRequest &request);
    ScriptedResponse exchange(const RecordedRequest &request);
    ScriptedResponse refuse(QString why);

    FakeHttpServer &http_;
    QString idToken_ = QStringLiteral("google-id-token");
    QString redirectState_;
    bool denied_ = false;
    QMap<QString, Grant> grants_;
    int issued_ = 0;
    QString lastCode_;
    QString lastVerifier_;
    int tokenExchanges_ = 0;
    QString lastRefusal_;
};

} // namespace orvane::fakes
