/*
 * Answers account requests from two pieces of shared state: the one current token and the set of
 * known tokens. Login and refresh both end in issue(), which changes both, while the account and
 * "/me" handlers compare the bearer with the current token only. A scripted answer is returned
 * before any check and leaves the tokens as they were.
 */
#include "fakes/fake_auth_backend.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::fakes {

namespace {

// What the fake Google authorization server hands out by default.
constexpr auto kExpectedIdToken = "google-id-token";
constexpr int kExpiresInSeconds = 3600;

} // namespace

FakeAuthBackend::FakeAuthBackend(FakeHttpServer &http)
{
    // The handlers capture this, so the object must outlive every request the server passes to
    // them.
    http.setHandler(QStringLiteral("/auth/login"), [this](const RecordedRequest &r) { return login(r); });
    http.setHandler(QStringLiteral("/auth/refresh"), [this](const RecordedRequest &r) { return refresh(r); });
    http.setHandler(QStringLiteral("/auth/logout"), [this](const RecordedRequest &) {
        return logoutAnswer_.value_or(ScriptedResponse::json("{}"));
    });
    http.setHandler(QStringLiteral("/auth/account"), [this](const RecordedRequest &r) {
        if (deleteAnswer_)
            return *deleteAnswer_;
        // Without the isEmpty() test, a request with no bearer would match a revoked token, since
        // both strings are empty.
        if (r.method != "DELETE" || bearerOf(r) != current_ || current_.isEmpty())
            return ScriptedResponse::json(R"({"error":"not signed in"})", 401);
        return ScriptedResponse::json(R"({"deleted":true})");
    });
    http.setHandler(QStringLiteral("/me"), [this](const RecordedRequest &r) { return me(r); });
}

QByteArray FakeAuthBackend::userJson()
{
    return R"({"id":"user-42","email":"ada@example.org","name":"Ada","provider":"google"})";
}

QString FakeAuthBackend::bearerOf(const RecordedRequest &request) const
{
    const QByteArray header = request.header("authorization");
    // "Bearer access-1" gives "access-1"; a missing header or another scheme gives a null string.
    return header.startsWith("Bearer ") ? QString::fromUtf8(header.mid(7)) : QString();
}

ScriptedResponse FakeAuthBackend::issue()
{
    // After a second issue "access-2" is current; "access-1" gets 401 from "/me" but stays in
    // known_.
    current_ = QStringLiteral("access-%1").arg(++issued_);
    known_.insert(current_);
    return ScriptedResponse::json(R"({"accessToken":")" + current_.toUtf8() + R"(","expiresIn":)"
                                  + QByteArray::number(kExpiresInSeconds) + R"(,"user":)" + userJson() + "}");
}

ScriptedResponse FakeAuthBackend::login(const RecordedRequest &request)
{
    if (loginAnswer_)
        return *loginAnswer_;
    // A malformed body parses to an empty object and so ends in the 401 below.
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    if (body.value(QLatin1String("provider")).toString() != QLatin1String("google")
        || body.value(QLatin1String("idToken")).toString() != QLatin1String(kExpectedIdToken))
        return ScriptedResponse::json(R"({"error":"invalid identity token"})", 401);
    return issue();
}

ScriptedResponse FakeAuthBackend::refresh(const RecordedRequest &request)
{
    if (refreshAnswer_)
        return *refreshAnswer_;
    // Checks known_, not current_, so a revoked token can still be refreshed.
    if (!known_.contains(bearerOf(request)))
        return ScriptedResponse::json(R"({"error":"unknown token"})", 401);
    return issue();
}

ScriptedResponse FakeAuthBackend::me(const RecordedRequest &request)
{
    if (current_.isEmpty() || bearerOf(request) != current_)
        return ScriptedResponse::json(R"({"error":"token expired"})", 401);
    return ScriptedResponse::json(R"({"me":"user-42"})");
}

} // namespace orvane::fakes
