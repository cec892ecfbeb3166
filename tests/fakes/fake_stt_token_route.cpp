/*
 * Answers token requests with numbered temporary tokens, registering each with the fake
 * recognition service before the reply is built.
 */
#include "fakes/fake_stt_token_route.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::fakes {

FakeSttTokenRoute::FakeSttTokenRoute(FakeHttpServer &http, FakeSttServer &service)
    : service_(service)
{
    http.setHandler(QStringLiteral("/stt-token"), [this](const RecordedRequest &) { return answer(); });
}

ScriptedResponse FakeSttTokenRoute::answer()
{
    if (failure_)
        return *failure_;
    // Counted first, because lastToken() is derived from this counter: the first request yields
    // "temp-token-1".
    ++issued_;
    service_.acceptTempToken(lastToken());
    QJsonObject body{{QStringLiteral("token"), lastToken()}};
    if (expiresIn_)
        body.insert(QStringLiteral("expiresIn"), *expiresIn_);
    return ScriptedResponse::json(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

} // namespace orvane::fakes
