#pragma once

#include "core/logging/app_logger.h"
#include "core/providers/core_providers.h"
#include "core/utils/clock.h"
#include "services/stt/completion_signal.h"
#include "services/stt/stt_service.h"
#include "services/stt/stt_token_client.h"
#include "services/stt/stt_warm_socket.h"

#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QWebSocket>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>

namespace orvane {

// Streams microphone audio to the recognition service over a WebSocket and turns its JSON messages into
// results. Connects directly (with a temporary token from the backend worker, or with a configured key)
// or through the worker's relay, keeps a warm connection between dictations, and holds audio that
// arrives before the connection is open.
class DeepgramSttService final
    : public QObject
    , public SttService
{
    Q_OBJECT

public:
    // Every wait of this client is bounded; tests shorten these.
    struct Timeouts
    {
        std::chrono::milliseconds tokenRequest{3000};
        // Opening a socket; the service answers an upgrade in well under a second when reachable.
        std::chrono::milliseconds connect{10000};
        // For the service to send its last results and close after the end-of-stream message.
        std::chrono::milliseconds closeAfterEndOfStream{5000};
        std::chrono::milliseconds closeAtStop{2000};
        std::chrono::milliseconds closeAtTeardown{1000};
        std::chrono::milliseconds keepAliveInterval{8000};
    };

    struct Options
    {
        // Key for connecting to the service directly without the backend; empty means none.
        QString apiKey{};
        AccessTokenGetter accessTokenGetter{};
        std::shared_ptr<AppLogger> logger{};
        // Backend worker origin; empty means none.
        QString workerUrl{};
        // The recognition service, "scheme://host[:port]".
        QString serviceUrl{};
        std::shared_ptr<Clock> clock{};
        Timeouts timeouts{};
    };

    // At most this many chunks (about 20 s at the recorder's pace) wait for the connection; older ones
    // give way to newer.
    static constexpr std::size_t kMaxPendingChunks = 500;
    // A temporary token this close to its expiry counts as expired.
    static constexpr std::chrono::seconds kTokenExpiryMargin{10};

    explicit DeepgramSttService(Options options);
    ~DeepgramSttService() override;

    std::shared_ptr<SttResultStream> startStreaming(std::optional<QStringList> vocabulary,
                                                    QString language) override;
    void addAudioData(const QByteArray &chunk) override;
    QCoro::Task<> stopStreaming() override;
    QCoro::Task<> warmUp(std::optional<QStringList> vocabulary, QString language) override;
    QCoro::Task<> dispose() override;

    // TLS settings for every connection this client makes. Production keeps the system's defaults; a
    // test trusts its own certificate through this, and only for this client.
    void setSslConfiguration(const QSslConfiguration &configuration) { ssl_ = configuration; }

private:
    bool _hasTempToken() const;
    bool _useDirect() const;
    QList<QPair<QByteArray, QByteArray>> _wsHeaders() const;
    QStringList _wsProtocols() const;
    QCoro::Task<QString> _buildWsUrl(std::optional<QStringList> vocabulary, QString language);
    QCoro::Task<> _fetchTempToken();
    QCoro::Task<> _connectWebSocket(quint64 dictation, std::optional<QStringList> vocabulary,
                                    QString language);
    QCoro::Task<> _teardown();
    QCoro::Task<> runTeardown(std::shared_ptr<CompletionSignal> finished);

    QNetworkRequest socketRequest(const QString &address) const;
    // Whether `dictation` is still the one streaming (not stopped, torn down or failed).
    bool isCurrent(quint64 dictation) const { return dictation == dictation_ && isStreaming_; }
    // A connection that could not be made: forget the temporary token and, while `dictation` is still the
    // latest one, end it with the error.
    void failConnection(quint64 dictation, const QString &error, bool logFailure);
    void subscribe(const std::shared_ptr<QWebSocket> &socket);
    void cancelSubscription();
    void flushPendingAudio();
    void onMessage(const std::shared_ptr<SttResultStream> &stream, const QString &text);
    void onUnreadableMessage(const std::shared_ptr<SttResultStream> &stream, const QString &error);
    void onSocketError(const std::shared_ptr<SttResultStream> &stream,
                       const std::shared_ptr<CompletionSignal> &closed, QWebSocket *socket);
    void onSocketClosed(quint64 dictation, const std::shared_ptr<SttResultStream> &stream,
                        const std::shared_ptr<CompletionSignal> &closed, QWebSocket *socket);

    const std::optional<QString> apiKey_;
    const std::optional<QString> workerUrl_;
    const AccessTokenGetter accessTokenGetter_;
    const std::shared_ptr<AppLogger> logger_;
    const QString serviceUrl_;
    const std::shared_ptr<Clock> clock_;
    const Timeouts timeouts_;
    QSslConfiguration ssl_ = QSslConfiguration::defaultConfiguration();

    std::shared_ptr<QWebSocket> activeSocket_;
    QList<QMetaObject::Connection> socketSubscription_;
    std::shared_ptr<SttResultStream> resultController_;
    std::shared_ptr<CompletionSignal> socketClosed_;
    bool isStreaming_ = false;
    bool wsReady_ = false;
    std::deque<QByteArray> pendingAudio_;
    qint64 chunksSent_ = 0;
    qint64 bytesSent_ = 0;
    std::shared_ptr<CompletionSignal> pendingTeardown_;
    SttWarmSocket warm_;
    std::optional<QString> tempToken_;
    std::optional<Clock::WallTime> tokenExpiry_;
    // Numbers the dictations, so work that finishes late knows whether its dictation is still the one
    // streaming.
    quint64 dictation_ = 0;
    bool disposed_ = false;
};

} // namespace orvane
