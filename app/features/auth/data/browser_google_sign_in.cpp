/*
 * Obtains a Google ID token through the system browser. A sign-in generates fresh secrets, listens
 * on a local redirect address, opens the authorization page, waits for the code and redeems it at
 * the token endpoint. The browser is given only the challenge; the matching verifier is sent later
 * with the code, which ties both requests together. One sign-in waits at a time, tracked by a weak
 * pointer to its receiver.
 */
#include "features/auth/data/browser_google_sign_in.h"

#include "services/auth/loopback_redirect_receiver.h"
#include "services/auth/pkce_secrets.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <stdexcept>

namespace orvane {

BrowserGoogleSignIn::BrowserGoogleSignIn(GoogleOAuthConfig config, UrlOpener openUrl,
                                         std::chrono::milliseconds browserWait)
    : config_(std::move(config))
    , openUrl_(std::move(openUrl))
    , browserWait_(browserWait)
{
}

BrowserGoogleSignIn::~BrowserGoogleSignIn()
{
    cancel();
}

QUrl BrowserGoogleSignIn::authorizationUrl(const QByteArray &challenge, const QByteArray &state,
                                           const QString &redirectUri) const
{
    QUrl url(config_.authorizationEndpoint);
    // Starting from the endpoint's own query keeps parameters it may already carry, since
    // setQuery() below replaces the whole query.
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("client_id"), config_.clientId);
    query.addQueryItem(QStringLiteral("redirect_uri"), redirectUri);
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("scope"), QStringLiteral("openid email profile"));
    query.addQueryItem(QStringLiteral("code_challenge"), QString::fromLatin1(challenge));
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    query.addQueryItem(QStringLiteral("state"), QString::fromLatin1(state));
    // The account chooser every time: nothing of a previous account carries over after sign-out.
    query.addQueryItem(QStringLiteral("prompt"), QStringLiteral("select_account"));
    url.setQuery(query);
    return url;
}

QCoro::Task<QString> BrowserGoogleSignIn::signIn()
{
    if (!config_.isConfigured())
        throw std::runtime_error("no Google client is configured");
    // A new sign-in replaces one still waiting in the browser.
    cancel();
    const PkceSecrets secrets = PkceSecrets::generate();
    // Owned by this coroutine. waiting_ is a QPointer and turns null by itself when the receiver
    // is destroyed, so no exit path has to reset it.
    const auto receiver = std::make_unique<LoopbackRedirectReceiver>(secrets.state);
    // Listening begins before the browser opens; otherwise a quick redirect could find nobody
    // there.
    receiver->listen();
    const QString redirectUri = receiver->redirectUri();
    waiting_ = receiver.get();
    if (!openUrl_(authorizationUrl(secrets.challenge, secrets.state, redirectUri)))
        throw std::runtime_error("the system browser could not be opened");
    const LoopbackRedirectReceiver::Redirect redirect = co_await receiver->waitForRedirect(browserWait_);
    // A redirect may carry an error instead of a code: "access_denied" gives "Google refused the
    // sign-in: access_denied", and neither of them gives "no code".
    if (redirect.code.isEmpty())
        throw std::runtime_error(
            "Google refused the sign-in: "
            + (redirect.error.isEmpty() ? std::string("no code") : redirect.error.toStdString()));
    // The redirect address must be the very one sent with the authorization request, as OAuth has
    // the token endpoint compare them.
    QString idToken = co_await redeem(redirect.code, secrets.verifier, redirectUri);
    co_return idToken;
}

QCoro::Task<QString> BrowserGoogleSignIn::redeem(QString code, QByteArray verifier, QString redirectUri)
{
    QByteArray form;
    // Every value fully percent-encoded: QUrlQuery would leave "+", which a form reads as a space.
    const auto add = [&form](const char *name, const QString &value) {
        if (!form.isEmpty())
            form += '&';
        form += QByteArray(name) + '=' + QUrl::toPercentEncoding(value);
    };
    add("grant_type", QStringLiteral("authorization_code"));
    add("code", code);
    add("code_verifier", QString::fromLatin1(verifier));
    add("client_id", config_.clientId);
    // Left out rather than sent empty when the client is configured without a secret.
    if (!config_.clientSecret.isEmpty())
        add("client_secret", config_.clientSecret);
    add("redirect_uri", redirectUri);
    HttpRequest request{.method = "POST",
                        .url = QUrl(config_.tokenEndpoint),
                        .headers = {},
                        .body = form,
                        .contentType = "application/x-www-form-urlencoded"};
    const HttpResponse response = co_await tokenClient_.send(std::move(request));
    const QJsonDocument answer = QJsonDocument::fromJson(response.body);
    // Text that does not parse yields a null document, so it ends here just like a JSON array.
    if (!answer.isObject())
        throw std::runtime_error("Google's token endpoint did not answer with a JSON object");
    // A missing or non-string "id_token" becomes an empty text rather than an exception;
    // AuthRepository::signInWithGoogle() checks for that.
    co_return answer.object().value(QLatin1String("id_token")).toString();
}

// Does nothing when no receiver exists, which lets signIn() and the destructor call it
// unconditionally.
void BrowserGoogleSignIn::cancel()
{
    if (waiting_)
        waiting_->cancel();
}

} // namespace orvane
