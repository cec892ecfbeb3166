#pragma once

#include "fakes/fake_stt_server.h"
#include "fakes/fake_web_socket_front.h"

namespace orvane::fakes {

// The backend worker's recognition relay: WebSocket upgrades on "/transcribe?<query>&token=<access
// token>" are checked, then relayed frame by frame to the fake recognition service ("/v1/listen?<query>",
// authenticated with the worker's own key), whose messages and close code come back unchanged. Every
// other request on the same port is piped to the worker's HTTP routes (a FakeHttpServer holding
// "/stt-token", "/polish", ...), so the relay and those routes share one origin as the real worker does.
class FakeTranscribeRelay final : public QObject
{
    Q_OBJECT

public:
    FakeTranscribeRelay(FakeSttServer &upstream, QObject *parent = nullptr);

    // Pipes requests other than the relay's upgrade to 127.0.0.1:<port>; without one they get 404.
    void setHttpPort(quint16 port) { httpPort_ = port; }
    // With a token set, a relay request carrying another (or none) is accepted and closed with 4401.
    void requireAccessToken(const QString &token) { requiredToken_ = token; }

    void start();
    // "http://127.0.0.1:<port>": the worker origin the app is configured with.
    QString origin() const;

    // The upgrade requests the relay accepted, in order.
    const QList<UpgradeRequest> &upgrades() const { return upgrades_; }

    static inline const QString kWorkerKey = QStringLiteral("worker-relay-key");

private:
    FrontDecision decide(const UpgradeRequest &request);
    void relay(QWebSocket *client, const UpgradeRequest &request);

    FakeSttServer &upstream_;
    FakeWebSocketFront front_;
    quint16 httpPort_ = 0;
    std::optional<QString> requiredToken_;
    QList<UpgradeRequest> upgrades_;
};

} // namespace orvane::fakes
