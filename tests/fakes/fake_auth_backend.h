#pragma once

#include "fakes/fake_http_server.h"

#include <QSet>
#include <QString>

#include <optional>

namespace orvane::fakes {

// The backend worker's account routes on a FakeHttpServer: "/auth/login" exchanges the Google ID token
// "google-id-token" for an access token ("access-1", "access-2", ...), "/auth/refresh" swaps any token it
// issued for a new one, "/auth/logout" and "/auth/account" take the bearer token, and "/me" stands for any
// other backend route that needs the current token (401 otherwise). Each can be scripted to fail.
class FakeAuthBackend final
{
public:
    explicit FakeAuthBackend(FakeHttpServer &http);

    // Answers this instead (absent: the normal answer again).
    void setLoginAnswer(std::optional<ScriptedResponse> answer) { loginAnswer_ = std::move(answer); }
    void setRefreshAnswer(std::optional<ScriptedResponse> answer) { refreshAnswer_ = std::move(answer); }
    void setLogoutAnswer(std::optional<ScriptedResponse> answer) { logoutAnswer_ = std::move(answer); }
    void setDeleteAnswer(std::optional<ScriptedResponse> answer) { deleteAnswer_ = std::move(answer); }
    // Makes the backend forget the current token, as after its expiry: "/me" then answers 401.
    void revokeCurrentToken() { current_.clear(); }
    // Takes `token` for one it issued in an earlier run, so that it can be refreshed.
    void rememberIssued(const QString &token) { known_.insert(token); }

    static QByteArray userJson();

private:
    ScriptedResponse issue();
    ScriptedResponse login(const RecordedRequest &request);
    ScriptedResponse refresh(const RecordedRequest &request);
    ScriptedResponse me(const RecordedRequest &request);
    QString bearerOf(const RecordedRequest &request) const;

    std::optional<ScriptedResponse> loginAnswer_;
    std::optional<ScriptedResponse> refreshAnswer_;
    std::optional<ScriptedResponse> logoutAnswer_;
    std::optional<ScriptedResponse> deleteAnswer_;
    QSet<QString> known_;
    QString current_;
    int issued_ = 0;
};

} // namespace orvane::fakes
