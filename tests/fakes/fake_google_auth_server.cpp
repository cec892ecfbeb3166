/*
 * Plays both legs of an authorization-code sign-in with PKCE. authorize() checks the browser's
 * request, stores its challenge and redirect address under a fresh code and redirects; exchange()
 * later takes that grant by its code and compares the token form with it. Both run as handlers on
 * a server owned elsewhere, so this object must outlive any request to their paths. The grants are
 * kept in a map, so several sign-ins can be open at once.
 */
#include "fakes/fake_google_auth_server.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace orvane::fakes {

namespace {

QString valueOf(const QUrlQuery &query, const char *name)
{
    return query.queryItemValue(QLatin1String(name), QUrl::FullyDecoded);
}

QUrlQuery formOf(const QByteArray &body)
{
    // A form encodes spaces as "+", which QUrlQuery leaves alone.
    QByteArray text = body;
    // This has to happen before parsing, while a real plus is still "%2B": "a+b%2Bc" decodes to "a
    // b+c".
    text.replace('+', "%20");
    return QUrlQuery(QString::fromLatin1(text));
}

} // namespace

FakeGoogleAuthServer::FakeGoogleAuthServer(FakeHttpServer &http)
    : http_(http)
{
    http_.setHandler(QStringLiteral("/o/oauth2/v2/auth"),
                     [this](const RecordedRequest &r) { return authorize(r); });
    http_.setHandler(QStringLiteral("/token"), [this](const RecordedRequest &r) { return exchange(r); });
}

QString FakeGoogleAuthServer::authorizationUrl() const
{
    return http_.origin() + QStringLiteral("/o/oauth2/v2/auth");
}

QString FakeGoogleAuthServer::tokenUrl() const
{
    return http_.origin() + QStringLiteral("/token");
}

ScriptedResponse FakeGoogleAuthServer::authorize(const RecordedRequest &request)
{
    const QUrlQuery query(request.query);
    const QString redirectUri = valueOf(query, "redirect_uri");
    // A request that fails here gets a plain 400 and no redirect, even when denial is switched on,
    // and no code is issued.
    if (valueOf(query, "client_id") != QLatin1String(kClientId) || valueOf(query, "response_type") != "code"
        || valueOf(query, "code_challenge_method") != "S256" || valueOf(query, "code_challenge").isEmpty()
        || !redirectUri.startsWith(QLatin1String("http://127.0.0.1:")))
        return ScriptedResponse{.status = 400, .body = "bad authorization request"};
    QUrlQuery back;
    if (denied_) {
        back.addQueryItem(QStringLiteral("error"), QStringLiteral("access_denied"));
    } else {
        // The counter goes up first, so the codes run "4/fake-code-1", "4/fake-code-2" and so on
        // without repeating.
        lastCode_ = QStringLiteral("4/fake-code-%1").arg(++issued_);
        grants_.insert(lastCode_, {valueOf(query, "code_challenge"), redirectUri});
        back.addQueryItem(QStringLiteral("code"), lastCode_);
    }
    // The state goes back with a denial as well as with a code.
    back.addQueryItem(QStringLiteral("state"),
                      redirectState_.isEmpty() ? valueOf(query, "state") : redirectState_);
    // setQuery() replaces any query the redirect address already carried.
    QUrl location(redirectUri);
    location.setQuery(back);
    return ScriptedResponse{.status = 302, .body = {}, .headers = {{"Location", location.toEncoded()}}};
}

ScriptedResponse FakeGoogleAuthServer::refuse(QString why)
{
    // The client sees the same "invalid_grant" for every cause; the exact reason is kept for the
    // test.
    lastRefusal_ = std::move(why);
    return ScriptedResponse::json(R"({"error":"invalid_grant"})", 400);
}

ScriptedResponse FakeGoogleAuthServer::exchange(const RecordedRequest &request)
{
    const QUrlQuery form = formOf(request.body);
    const QString code = valueOf(form, "code");
    // Stored before the checks, so a refused request also updates it.
    lastVerifier_ = valueOf(form, "code_verifier");
    if (valueOf(form, "grant_type") != "authorization_code")
        return refuse(QStringLiteral("wrong grant type"));
    if (!grants_.contains(code))
        return refuse(QStringLiteral("unknown or used code"));
    // Taking the grant spends the code before the remaining checks: a wrong verifier uses it up,
    // and a retry with the right one is refused as "unknown or used code".
    const Grant grant = grants_.take(code);
    // S256 is the unpadded base64url form of the verifier's SHA-256, so the 32 digest bytes become
    // 43 characters.
    const QString challenge
        = QString::fromLatin1(QCryptographicHash::hash(lastVerifier_.toLatin1(), QCryptographicHash::Sha256)
                                  .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    if (challenge != grant.challenge)
        return refuse(QStringLiteral("the verifier does not match the challenge"));
    if (valueOf(form, "client_id") != QLatin1String(kClientId)
        || valueOf(form, "client_secret") != QLatin1String(kClientSecret))
        return refuse(QStringLiteral("wrong client"));
    if (valueOf(form, "redirect_uri") != grant.redirectUri)
        return refuse(QStringLiteral("another redirect address"));
    ++tokenExchanges_;
    lastRefusal_.clear();
    QJsonObject answer{
        {"access_token", "google-access-token"}, {"expires_in", 3599}, {"token_type", "Bearer"}};
    if (!idToken_.isEmpty())
        answer.insert(QStringLiteral("id_token"), idToken_);
    return ScriptedResponse::json(QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

} // namespace orvane::fakes
