#pragma once

#include "fakes/fake_http_server.h"
#include "fakes/fake_stt_server.h"

#include <optional>

namespace orvane::fakes {

// The backend worker's "/stt-token" route on a FakeHttpServer: each request gets a fresh temporary token
// ("temp-token-1", "temp-token-2", ...) that the fake recognition service then accepts, with the
// configured lifetime; or the scripted failure.
class FakeSttTokenRoute final
{
public:
    FakeSttTokenRoute(FakeHttpServer &http, FakeSttServer &service);

    // Seconds sent as "expiresIn"; absent leaves the field out.
    void setExpiresIn(std::optional<int> seconds) { expiresIn_ = seconds; }
    // Answers with this instead of a token (status, delay, dropped connection); absent: tokens again.
    void setFailure(std::optional<ScriptedResponse> failure) { failure_ = std::move(failure); }

    int issuedCount() const { return issued_; }
    QString lastToken() const { return QStringLiteral("temp-token-%1").arg(issued_); }

private:
    ScriptedResponse answer();

    FakeSttServer &service_;
    std::optional<int> expiresIn_ = 60;
    std::optional<ScriptedResponse> failure_;
    int issued_ = 0;
};

} // namespace orvane::fakes
