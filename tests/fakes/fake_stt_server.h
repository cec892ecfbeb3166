#pragma once

#include "fakes/fake_stt_connection.h"
#include "fakes/fake_web_socket_front.h"

#include <QSet>

#include <deque>
#include <memory>

namespace orvane::fakes {

// A stand-in for the streaming recognition service on 127.0.0.1: "/v1/listen" upgrades authenticated by
// a bearer temporary token or the "token" subprotocol with a key, scripted messages, KeepAlive and
// CloseStream handling, closes with any code, stalls, drops and garbage on command, and a record of what
// each connection sent (query, headers, subprotocols, audio bytes, text frames).
class FakeSttServer final : public QObject
{
    Q_OBJECT

public:
    enum class OnCloseStream {
        answerAndClose, // send the final messages, then close with code 1000
        stall, // record it and do nothing: the client must give up by itself
    };

    explicit FakeSttServer(QObject *parent = nullptr);

    void start(const std::optional<QSslConfiguration> &tls = std::nullopt);
    // "ws://127.0.0.1:<port>" (or "wss://").
    QString origin() const;

    // With no credential registered every upgrade is accepted; with any, an upgrade must present one of
    // them (bearer token or "token" subprotocol) or is refused with 401.
    void acceptTempToken(const QString &token) { tempTokens_.insert(token); }
    void acceptApiKey(const QString &key) { apiKeys_.insert(key); }
    // Refuses every upgrade with this HTTP status (0: stop refusing).
    void refuseUpgradesWith(int status) { refuseStatus_ = status; }
    // Holds the answer to each upgrade this long.
    void setHandshakeDelay(std::chrono::milliseconds delay) { handshakeDelay_ = delay; }
    void setOnCloseStream(OnCloseStream behaviour) { onCloseStream_ = behaviour; }
    // Messages sent in order when a CloseStream arrives (before the normal close).
    void setFinalMessages(QStringList messages) { finalMessages_ = std::move(messages); }
    // Whether each connection's audio is kept (tests read it); a server that runs for hours counts it only.
    void setKeepAudio(bool keep) { keepAudio_ = keep; }

    int connectionCount() const { return int(connections_.size()); }
    // Upgrade requests seen so far, accepted, refused or still being answered.
    int upgradeCount() const { return upgradesSeen_; }
    const FakeSttConnection &connection(int index) const { return *connections_.at(index); }
    const QList<UpgradeRequest> &refusedUpgrades() const { return refused_; }

    void send(int index, const QString &text);
    void sendBinary(int index, const QByteArray &bytes);
    void closeConnection(int index, int code, const QString &reason = {});
    // Ends the TCP connection without a closing handshake.
    void drop(int index);

    // A "Results" message as the service sends it.
    static QString results(const QString &transcript, bool isFinal);

signals:
    void connectionOpened(int index);
    void audioReceived(int index);
    void textReceived(int index, const QString &text);
    void connectionClosed(int index);

private:
    FrontDecision decide(const UpgradeRequest &request);
    void adopt(QWebSocket *socket, const UpgradeRequest &request);
    void onText(int index, const QString &text);

    FakeWebSocketFront front_;
    std::deque<std::unique_ptr<FakeSttConnection>> connections_;
    QList<UpgradeRequest> refused_;
    QSet<QString> tempTokens_;
    QSet<QString> apiKeys_;
    int refuseStatus_ = 0;
    int upgradesSeen_ = 0;
    std::chrono::milliseconds handshakeDelay_{0};
    OnCloseStream onCloseStream_ = OnCloseStream::answerAndClose;
    bool keepAudio_ = true;
    QStringList finalMessages_;
};

} // namespace orvane::fakes
