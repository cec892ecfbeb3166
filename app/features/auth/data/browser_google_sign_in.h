#pragma once

#include "core/network/http_client.h"
#include "features/auth/data/google_identity.h"
#include "services/auth/google_oauth_config.h"
#include "services/auth/url_opener.h"

#include <QPointer>

#include <chrono>
#include <memory>

namespace orvane {

class LoopbackRedirectReceiver;

// Google sign-in on the desktop: the authorization code flow with PKCE (S256) in the system browser,
// answered on a loopback address (RFC 8252); the ID token comes from the token endpoint's answer.
// Every sign-in asks Google for the account anew, so the app keeps no Google session of its own.
class BrowserGoogleSignIn final : public GoogleIdentity
{
public:
    // How long the user may take in the browser before the sign-in fails.
    static constexpr std::chrono::milliseconds kDefaultBrowserWait{std::chrono::minutes(5)};

    BrowserGoogleSignIn(GoogleOAuthConfig config, UrlOpener openUrl,
                        std::chrono::milliseconds browserWait = kDefaultBrowserWait);
    ~BrowserGoogleSignIn() override;

    bool isConfigured() const override { return config_.isConfigured(); }
    QCoro::Task<QString> signIn() override;
    void cancel() override;

private:
    QUrl authorizationUrl(const QByteArray &challenge, const QByteArray &state,
                          const QString &redirectUri) const;
    QCoro::Task<QString> redeem(QString code, QByteArray verifier, QString redirectUri);

    GoogleOAuthConfig config_;
    UrlOpener openUrl_;
    std::chrono::milliseconds browserWait_;
    HttpClient tokenClient_;
    QPointer<LoopbackRedirectReceiver> waiting_;
};

} // namespace orvane
