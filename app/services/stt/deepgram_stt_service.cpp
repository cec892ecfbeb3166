/*
 * Streams audio to the recognition service over a WebSocket, directly or through the worker's
 * relay, and reports transcripts and failures on a result stream. startStreaming returns that
 * stream at once and connects on a later turn of the event loop; audio is buffered until the
 * socket is ready, then flushed and sent live. stopStreaming asks for the last results before it
 * closes the socket. A dictation number tells code that resumes after a wait whether the shared
 * state is still its own. warmUp may open a socket beforehand for a dictation to take over.
 */
#include "services/stt/deepgram_stt_service.h"

#include "core/utils/bool_text.h"
#include "core/utils/detach.h"
#include "services/stt/deepgram_message_codec.h"
#include "services/stt/deepgram_query_params.h"
#include "services/stt/web_socket_calls.h"

#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <stdexcept>

namespace orvane {

namespace {

// Turns an empty option into an absent one, so later checks need only ask whether a value is
// there.
std::optional<QString> presentText(const QString &value)
{
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

QString modeText(bool direct)
{
    return direct ? QStringLiteral("direct") : QStringLiteral("proxy");
}

} // namespace

DeepgramSttService::DeepgramSttService(Options options)
    : apiKey_(presentText(options.apiKey))
    , workerUrl_(presentText(options.workerUrl))
    , accessTokenGetter_(std::move(options.accessTokenGetter))
    , logger_(std::move(options.logger))
    , serviceUrl_(std::move(options.serviceUrl))
    , clock_(std::move(options.clock))
    , timeouts_(options.timeouts)
    , warm_(options.timeouts.keepAliveInterval)
{
}

DeepgramSttService::~DeepgramSttService() = default;

bool DeepgramSttService::_hasTempToken() const
{
    // The token stops counting kTokenExpiryMargin before its expiry, so no connection is started
    // with one about to lapse. If the margin were 5 seconds, a token with 4 seconds left would
    // already be treated as missing.
    return tempToken_ && tokenExpiry_ && clock_->wallNow() < *tokenExpiry_ - kTokenExpiryMargin;
}

bool DeepgramSttService::_useDirect() const
{
    // A valid temporary token wins over everything else. The API key counts only when no worker is
    // configured: with both a worker and a key but no token, the connection goes through the
    // relay.
    return _hasTempToken() || (!workerUrl_ && apiKey_);
}

QList<QPair<QByteArray, QByteArray>> DeepgramSttService::_wsHeaders() const
{
    // Only a temporary token travels in a header. The API key goes through _wsProtocols, and the
    // relay's access token goes into its address.
    if (!_hasTempToken())
        return {};
    return {{"Authorization", "Bearer " + tempToken_->toUtf8()}};
}

QStringList DeepgramSttService::_wsProtocols() const
{
    // The key is offered as the entry after "token". With a valid temporary token the list stays
    // empty, so a connection carries one credential, not two.
    if (_useDirect() && !_hasTempToken() && apiKey_)
        return {QStringLiteral("token"), *apiKey_};
    return {};
}

QCoro::Task<QString> DeepgramSttService::_buildWsUrl(std::optional<QStringList> vocabulary, QString language)
{
    // Read once, before the access token is awaited, so the query and the route chosen below rest
    // on the same answer.
    const bool direct = _useDirect();
    const QString query = buildDeepgramQueryParams(vocabulary, language, direct);

    if (!direct && workerUrl_) {
        // The relay lives on the worker's host and port; any path of the worker's address is not used.
        const QUrl base(*workerUrl_);
        const bool secure = base.scheme() == QLatin1String("https");
        QUrl relay;
        relay.setScheme(secure ? QStringLiteral("wss") : QStringLiteral("ws"));
        relay.setHost(base.host());
        // The port is always written out: an https worker without one gives 443, an http worker
        // 80, and an explicit port such as 8443 is kept.
        relay.setPort(base.port(secure ? 443 : 80));
        relay.setPath(QStringLiteral("/transcribe"));
        std::optional<QString> accessToken;
        if (accessTokenGetter_)
            accessToken = co_await accessTokenGetter_();
        // The query is joined on as text because its values are already percent-encoded.
        QString address = relay.toString(QUrl::FullyEncoded) + QLatin1Char('?') + query;
        if (accessToken)
            address += QStringLiteral("&token=") + encodeUriComponent(*accessToken);
        co_return address;
    }

    // The credential travels in a header or the subprotocol list, never in the address.
    const std::optional<QString> credential = _hasTempToken() ? tempToken_ : apiKey_;
    if (credential && !credential->isEmpty())
        co_return serviceUrl_ + QStringLiteral("/v1/listen?") + query;
    // Reached without a worker and without a usable token or key. The exception goes to whoever
    // awaits the address: warmUp logs it, and _connectWebSocket ends the dictation with it.
    throw std::invalid_argument("Either workerUrl or apiKey must be provided for Deepgram STT");
}

QCoro::Task<> DeepgramSttService::_fetchTempToken()
{
    if (!workerUrl_)
        co_return;
    // The service may be destroyed while the request runs. The guard is then null, and no member
    // may be touched after the wait.
    QPointer<DeepgramSttService> self(this);
    SttTokenClient client(*workerUrl_, accessTokenGetter_, logger_, timeouts_.tokenRequest);
    const std::optional<SttTokenClient::Answer> answer = co_await client.fetch(ssl_);
    // Without an answer the stored token and expiry stay as they were. If they are not valid,
    // _useDirect still says no and the relay is used.
    if (!self || !answer)
        co_return;
    tempToken_ = answer->token;
    tokenExpiry_ = clock_->wallNow() + answer->lifetime;
    if (tempToken_)
        logger_->info(QStringLiteral("STT: got temp token for direct Deepgram connection"));
}

QCoro::Task<> DeepgramSttService::warmUp(std::optional<QStringList> vocabulary, QString language)
{
    // One warm socket at a time, and none during a dictation or after dispose().
    if (disposed_ || isStreaming_ || warm_.exists())
        co_return;
    QPointer<DeepgramSttService> self(this);
    // Fetched before the address is built, because a valid token changes the route from the relay
    // to a direct connection.
    if (!_useDirect() && workerUrl_) {
        co_await _fetchTempToken();
        if (!self)
            co_return;
    }

    // Declared outside the try so that the handler can tell a failure before the socket existed
    // from one while it was opening.
    std::shared_ptr<QWebSocket> socket;
    try {
        const bool direct = _useDirect();
        const QString address = co_await _buildWsUrl(vocabulary, language);
        // A dictation or another warm-up may have got going while this one waited.
        if (!self || disposed_ || isStreaming_ || warm_.exists())
            co_return;
        socket = makeWebSocket();
        socket->setSslConfiguration(ssl_);
        // Kept before it is open, so that a dictation starting meanwhile can discard it.
        warm_.keep(socket, address);
        co_await openWebSocket(socket, socketRequest(address), _wsProtocols(), timeouts_.connect);
        // If warm_ no longer holds this very socket, something else has taken charge of it, and
        // starting the keep-alive here would act on the wrong one.
        if (!self || !warm_.holds(socket))
            co_return;
        logger_->info(QStringLiteral("STT: WebSocket pre-connected (warm, %1)").arg(modeText(direct)));
        warm_.startKeepAlive();
    } catch (const std::exception &error) {
        // A warm socket that a dictation discarded while it opened is no failure worth a warning.
        if (self && (!socket || warm_.holds(socket))) {
            logger_->warning(QStringLiteral("STT: warm-up connection failed: ")
                             + QString::fromUtf8(error.what()));
            warm_.discard();
        }
    }
}

std::shared_ptr<SttResultStream> DeepgramSttService::startStreaming(std::optional<QStringList> vocabulary,
                                                                    QString language)
{
    if (isStreaming_) {
        logger_->info(QStringLiteral("STT: tearing down previous session before starting new one"));
        pendingTeardown_ = std::make_shared<CompletionSignal>();
        // The teardown coroutine runs straight away up to its first wait. By then it has taken the
        // old socket and stream out of the members and cleared isStreaming_, so the assignments
        // below cannot be undone by it or hand it the new dictation's parts.
        detach(runTeardown(pendingTeardown_), logger_,
               QStringLiteral("STT: teardown of the previous session"));
    }
    resultController_ = std::make_shared<SttResultStream>();
    chunksSent_ = 0;
    bytesSent_ = 0;
    pendingAudio_.clear();
    wsReady_ = false;
    // Each dictation needs a fresh signal. The previous one may already be complete, and a stop
    // waiting on it would return before the final results arrived.
    socketClosed_ = std::make_shared<CompletionSignal>();
    isStreaming_ = true;
    // The number is passed to the connecting coroutine, which can then notice that a later
    // dictation has replaced its own.
    const quint64 dictation = ++dictation_;
    logger_->info(QStringLiteral("STT: connecting to WebSocket (audio will buffer until ready)"));

    // Connecting starts on the next turn of the event loop, so the caller is listening before anything
    // can be reported on the stream.
    QTimer::singleShot(0, this, [this, dictation, vocabulary = std::move(vocabulary), language] {
        detach(_connectWebSocket(dictation, vocabulary, language), logger_,
               QStringLiteral("STT: connecting the WebSocket"));
    });
    return resultController_;
}

// Works in a fixed order: wait for the previous teardown, get a token, build the address, take
// over the warm socket or open a new one, then subscribe and flush. While any of the waits lasts,
// the service may be destroyed or the dictation stopped or replaced, so both are checked again
// before the shared state is used.
QCoro::Task<> DeepgramSttService::_connectWebSocket(quint64 dictation, std::optional<QStringList> vocabulary,
                                                    QString language)
{
    QPointer<DeepgramSttService> self(this);
    if (pendingTeardown_) {
        // Taken out of the member so that a later connection does not wait for the same teardown
        // again. The result of the wait is ignored: once the ceiling has passed, connecting goes
        // on regardless.
        const auto teardown = std::exchange(pendingTeardown_, nullptr);
        // The teardown bounds its own close; twice that is a generous ceiling.
        co_await CompletionSignal::wait(teardown, 2 * timeouts_.closeAtTeardown);
        if (!self)
            co_return;
    }
    if (!isCurrent(dictation))
        co_return;

    // When the fetch brings no valid token, _useDirect stays false and the dictation goes through
    // the relay.
    if (!_useDirect() && workerUrl_) {
        co_await _fetchTempToken();
        if (!self || !isCurrent(dictation))
            co_return;
    }
    // Asked only after the fetch, since a new token makes the connection direct and the vocabulary
    // is then sent after all.
    if (!_useDirect() && vocabulary && !vocabulary->isEmpty())
        logger_->warning(
            QStringLiteral("STT: ignoring custom vocabulary for worker-backed streaming requests"));

    const bool direct = _useDirect();
    QString address;
    try {
        address = co_await _buildWsUrl(vocabulary, language);
    } catch (const std::exception &error) {
        // Without an address there is no dictation: say so on its stream, so it ends as a failure
        // instead of in silence, and let the error travel on to the uncaught-error handler.
        if (self && isCurrent(dictation))
            failConnection(dictation, QString::fromUtf8(error.what()), false);
        throw;
    }
    if (!self || !isCurrent(dictation))
        co_return;

    // Stopped before the socket changes hands, so no keep-alive message is sent on it alongside
    // the audio.
    warm_.stopKeepAlive();
    // Null means there was no warm socket to take over for this address, and a new one is opened
    // below.
    std::shared_ptr<QWebSocket> socket = warm_.adopt(address);
    if (socket) {
        logger_->info(QStringLiteral("STT: reusing pre-connected WebSocket — flushing %1 buffered chunks")
                          .arg(pendingAudio_.size()));
    } else {
        // The leftover may still be opening. Its warmUp then finds that warm_ no longer holds the
        // socket and ends without a warning.
        warm_.discard();
        socket = makeWebSocket();
        socket->setSslConfiguration(ssl_);
        // Kept as text so that the check for a destroyed service comes before any member is used
        // to report the failure.
        std::optional<QString> failure;
        try {
            co_await openWebSocket(socket, socketRequest(address), _wsProtocols(), timeouts_.connect);
        } catch (const std::exception &error) {
            failure = QString::fromUtf8(error.what());
        }
        if (!self)
            co_return;
        if (failure) {
            // Called even when the dictation has been replaced: failConnection compares the
            // numbers itself and leaves a later dictation's state alone.
            failConnection(dictation, *failure, true);
            co_return;
        }
        if (!isCurrent(dictation)) {
            // Its dictation was stopped while this connection opened: it must not carry a later
            // dictation's audio or results.
            logger_->info(QStringLiteral("STT: WebSocket opened after its dictation ended — closing it"));
            detach(closeWebSocket(socket, timeouts_.closeAtTeardown), logger_,
                   QStringLiteral("STT: closing a late connection"));
            co_return;
        }
        logger_->info(QStringLiteral("STT: WebSocket connected (%1) — flushing %2 buffered chunks")
                          .arg(modeText(direct))
                          .arg(pendingAudio_.size()));
    }

    activeSocket_ = socket;
    // Subscribed before any audio goes out, so the first reply already has a handler.
    subscribe(socket);
    // From here addAudioData sends directly. Nothing is awaited between this and the flush, so
    // live audio cannot overtake the buffered chunks.
    wsReady_ = true;
    flushPendingAudio();
}

// Ends a dictation that never got its connection: the error goes on the stream, the stream is
// closed, and streaming is switched off. logFailure is false where the caller rethrows, so the
// error is not logged here as well.
void DeepgramSttService::failConnection(quint64 dictation, const QString &error, bool logFailure)
{
    if (logFailure)
        logger_->error(QStringLiteral("STT: WebSocket connection FAILED"), error);
    // The next attempt asks for a fresh token.
    tempToken_.reset();
    tokenExpiry_.reset();
    if (dictation != dictation_)
        return; // a later dictation owns the state now
    // Held here: a listener may stop the dictation from within the error event, which lets go of the
    // controller's stream.
    if (const auto stream = resultController_; stream && !stream->isClosed()) {
        stream->addError(QStringLiteral("WebSocket connection failed: ") + error);
        stream->close();
    }
    isStreaming_ = false;
    if (socketClosed_)
        socketClosed_->complete();
}

QNetworkRequest DeepgramSttService::socketRequest(const QString &address) const
{
    // The address is already percent-encoded, hence fromEncoded: a %20 in it stays as it is.
    QNetworkRequest request(QUrl::fromEncoded(address.toUtf8()));
    for (const auto &[name, value] : _wsHeaders())
        request.setRawHeader(name, value);
    return request;
}

// The handlers capture this dictation's stream and signal instead of reading the members, so an
// event can never land on a later dictation's stream. They hold the socket as a raw pointer,
// because a shared one stored in the socket's own connections would keep it alive.
void DeepgramSttService::subscribe(const std::shared_ptr<QWebSocket> &socket)
{
    cancelSubscription();
    const quint64 dictation = dictation_;
    const auto stream = resultController_;
    const auto closed = socketClosed_;
    QWebSocket *raw = socket.get();
    socketSubscription_ = {
        connect(raw, &QWebSocket::textMessageReceived, this,
                [this, stream](const QString &text) { onMessage(stream, text); }),
        connect(raw, &QWebSocket::binaryMessageReceived, this,
                [this, stream](const QByteArray &) {
                    // Reported as an error on the stream, but the dictation goes on.
                    onUnreadableMessage(stream, QStringLiteral("a binary frame is not a JSON message"));
                }),
        connect(raw, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                [this, stream, closed, raw](QAbstractSocket::SocketError) {
                    onSocketError(stream, closed, raw);
                }),
        connect(raw, &QWebSocket::disconnected, this,
                [this, dictation, stream, closed, raw] { onSocketClosed(dictation, stream, closed, raw); }),
    };
}

// Called before the service closes a socket itself, so that its own close is not reported on the
// stream as a failure.
void DeepgramSttService::cancelSubscription()
{
    for (const auto &connection : std::as_const(socketSubscription_))
        disconnect(connection);
    socketSubscription_.clear();
}

void DeepgramSttService::flushPendingAudio()
{
    const std::size_t count = pendingAudio_.size();
    // Oldest first, so the audio arrives in the order it was recorded. Nothing has been sent in
    // this dictation yet, so the total logged below is that of the buffered chunks.
    for (const QByteArray &chunk : pendingAudio_) {
        activeSocket_->sendBinaryMessage(chunk);
        ++chunksSent_;
        bytesSent_ += chunk.size();
    }
    pendingAudio_.clear();
    if (count > 0)
        logger_->info(
            QStringLiteral("STT: flushed %1 buffered chunks (%2 bytes)").arg(count).arg(bytesSent_));
}

void DeepgramSttService::addAudioData(const QByteArray &chunk)
{
    // Chunks that arrive before a start or after a stop are dropped without a log line.
    if (!isStreaming_)
        return;
    if (wsReady_) {
        if (!activeSocket_)
            return;
        const bool first = chunksSent_ == 0;
        activeSocket_->sendBinaryMessage(chunk);
        ++chunksSent_;
        bytesSent_ += chunk.size();
        if (first)
            logger_->info(QStringLiteral("STT: first live audio chunk sent (%1 bytes)").arg(chunk.size()));
        return;
    }
    // When the buffer is full the oldest chunk makes way, so memory stays bounded and the latest
    // speech is kept. With room for 3, a fourth chunk pushes out the first.
    if (pendingAudio_.size() >= kMaxPendingChunks)
        pendingAudio_.pop_front();
    pendingAudio_.push_back(chunk);
    if (pendingAudio_.size() == 1)
        logger_->info(QStringLiteral("STT: buffering audio (WebSocket connecting...)"));
}

void DeepgramSttService::onMessage(const std::shared_ptr<SttResultStream> &stream, const QString &text)
{
    // Results that arrive after the stream has ended have no taker and are dropped.
    if (stream->isClosed())
        return;
    DeepgramMessage message;
    try {
        message = DeepgramMessageCodec::decode(text);
    } catch (const std::exception &error) {
        // One unreadable message does not end the dictation: the stream stays open for those that
        // follow.
        onUnreadableMessage(stream, QString::fromUtf8(error.what()));
        return;
    }
    switch (message.kind) {
    case DeepgramMessage::Kind::error:
        logger_->error(QStringLiteral("STT: Deepgram error response: ") + message.description);
        // The stream is not closed here; that is left to the socket's close or to a stop.
        stream->addError(QStringLiteral("Deepgram error: ") + message.description);
        break;
    case DeepgramMessage::Kind::metadata:
        logger_->info(QStringLiteral("STT: Deepgram metadata (request_id=%1)").arg(message.requestId));
        break;
    case DeepgramMessage::Kind::results:
        // A result without usable text is passed over silently, as the codec leaves it absent.
        if (message.result) {
            // The words themselves only at debug level: the log may leave the machine in a report.
            logger_->info(QStringLiteral("STT: transcript (final=%1, %2 characters)")
                              .arg(boolText(message.result->isFinal))
                              .arg(message.result->transcript.size()));
            logger_->debug(QStringLiteral("STT: transcript text: \"%1\"").arg(message.result->transcript));
            stream->add(*message.result);
        }
        break;
    case DeepgramMessage::Kind::other:
        logger_->debug(QStringLiteral("STT: received message type=")
                       + message.type.value_or(QStringLiteral("null")));
        break;
    }
}

void DeepgramSttService::onUnreadableMessage(const std::shared_ptr<SttResultStream> &stream,
                                             const QString &error)
{
    if (stream->isClosed())
        return;
    logger_->error(QStringLiteral("STT: failed to parse WebSocket message"), error);
    stream->addError(QStringLiteral("Deepgram parse error: ") + error);
}

// Leaves the stream open, to be closed by onSocketClosed or a stop. Completing the signal lets a
// stop that is waiting for the close go on at once instead of sitting out its limit.
void DeepgramSttService::onSocketError(const std::shared_ptr<SttResultStream> &stream,
                                       const std::shared_ptr<CompletionSignal> &closed, QWebSocket *socket)
{
    const QString error = socket->errorString();
    logger_->error(QStringLiteral("STT: WebSocket stream error"), error);
    stream->addError(QStringLiteral("WebSocket error: ") + error);
    closed->complete();
}

void DeepgramSttService::onSocketClosed(quint64 dictation, const std::shared_ptr<SttResultStream> &stream,
                                        const std::shared_ptr<CompletionSignal> &closed, QWebSocket *socket)
{
    const int code = socket->closeCode();
    const QString reason = socket->closeReason();
    logger_->info(QStringLiteral("STT: WebSocket closed (code=%1, reason=%2)")
                      .arg(code)
                      .arg(reason.isEmpty() ? QStringLiteral("none") : reason));
    // Code 4401 gets its own failure kind, so listeners can tell an expired sign-in from other
    // failures. A normal close (1000) adds no error. Any other code does: 1011 without a reason
    // reads "code=1011 reason=unknown".
    if (code == 4401)
        stream->addError(QStringLiteral("Authentication expired. Please sign in again."),
                         SttFailureKind::authenticationExpired);
    else if (code != QWebSocketProtocol::CloseCodeNormal)
        stream->addError(QStringLiteral("Deepgram connection closed: code=%1 reason=%2")
                             .arg(code)
                             .arg(reason.isEmpty() ? QStringLiteral("unknown") : reason));
    stream->close();
    // A late close of an older socket must not switch off the dictation now running.
    if (dictation == dictation_) {
        isStreaming_ = false;
        wsReady_ = false;
    }
    // Comes last, so that a stop resumed by it finds the stream closed and the flags settled.
    closed->complete();
}

// Sends CloseStream, waits a bounded time for the last results, then closes the socket and the
// stream. The result stream stays open during that wait, so final transcripts still reach the
// listener.
QCoro::Task<> DeepgramSttService::stopStreaming()
{
    logger_->info(
        QStringLiteral("STT: stopStreaming (isStreaming=%1, wsReady=%2, chunks=%3, buffered=%4, bytes=%5)")
            .arg(boolText(isStreaming_), boolText(wsReady_))
            .arg(chunksSent_)
            .arg(pendingAudio_.size())
            .arg(bytesSent_));
    if (!isStreaming_) {
        // The dictation has already ended by itself, for example because the service closed the
        // connection; only its stream is left to close and release.
        if (resultController_) {
            resultController_->close();
            resultController_.reset();
        }
        co_return;
    }

    QPointer<DeepgramSttService> self(this);
    // Cleared before the first wait: addAudioData refuses chunks from here on, and a
    // startStreaming in the meantime begins without a teardown.
    isStreaming_ = false;
    pendingAudio_.clear(); // audio that never reached the service is dropped
    // This dictation's parts; a dictation started while this stop waits has its own.
    const quint64 dictation = dictation_;
    const auto socket = activeSocket_;
    const auto stream = resultController_;
    const auto closed = socketClosed_;

    // Without a ready socket no audio was sent, so there are no final results to wait for.
    if (wsReady_ && socket) {
        if (socket->state() == QAbstractSocket::ConnectedState
            && socket->sendTextMessage(DeepgramMessageCodec::encodeControl(QStringLiteral("CloseStream")))
                > 0) {
            logger_->info(QStringLiteral("STT: sent CloseStream, waiting for final results..."));
        } else {
            logger_->warning(QStringLiteral("STT: failed to send CloseStream: ")
                             + (socket->errorString().isEmpty() ? QStringLiteral("the socket is not open")
                                                                : socket->errorString()));
        }
        // The service answers with its last final results, which the message handler still delivers,
        // and then closes normally.
        const bool closedInTime = co_await CompletionSignal::wait(closed, timeouts_.closeAfterEndOfStream);
        if (!self)
            co_return;
        if (closedInTime) {
            logger_->info(QStringLiteral("STT: Deepgram closed connection normally"));
        } else {
            logger_->warning(QStringLiteral("STT: timeout waiting for Deepgram close — forcing"));
            // The service never confirmed the end: its last words may be missing, so the session treats
            // the dictation as failed rather than delivering a text that silently stops short.
            if (stream)
                stream->addError(QStringLiteral("Deepgram did not close within %1 ms after CloseStream")
                                     .arg(timeouts_.closeAfterEndOfStream.count()),
                                 SttFailureKind::stalled);
        }
    }

    // A dictation started during the wait may have put its own connections here, and cutting those
    // would silence it.
    if (dictation == dictation_)
        cancelSubscription();
    if (closed)
        closed->complete();
    if (socket) {
        co_await closeWebSocket(socket, timeouts_.closeAtStop);
        if (!self)
            co_return;
        // Compared once more after the close, since a new dictation may have stored its own socket
        // by now. The same holds for wsReady_ and the result stream below.
        if (activeSocket_ == socket)
            activeSocket_.reset();
    }
    if (dictation == dictation_)
        wsReady_ = false;
    if (stream) {
        stream->close();
        if (resultController_ == stream)
            resultController_.reset();
    }
    logger_->info(QStringLiteral("STT: session stopped"));
}

QCoro::Task<> DeepgramSttService::_teardown()
{
    isStreaming_ = false;
    wsReady_ = false;
    pendingAudio_.clear();
    warm_.discard();
    // Cut off before the close below, so that the old stream gets no error from it.
    cancelSubscription();
    // Releases a stop that is still waiting on the signal, as when dispose() is called in the
    // middle of one.
    if (socketClosed_)
        socketClosed_->complete();
    // Taken now: a new dictation fills these in while the old socket closes.
    const auto socket = std::exchange(activeSocket_, nullptr);
    // After the wait below only these local copies are used, never a member, so the coroutine
    // disturbs no new dictation and needs no guard against the service being destroyed.
    const auto stream = std::exchange(resultController_, nullptr);
    if (socket)
        co_await closeWebSocket(socket, timeouts_.closeAtTeardown);
    if (stream)
        stream->close();
}

QCoro::Task<> DeepgramSttService::runTeardown(std::shared_ptr<CompletionSignal> finished)
{
    co_await _teardown();
    // Lets the next _connectWebSocket proceed. With no socket to close, this happens before that
    // coroutine even starts, and its wait then returns at once.
    finished->complete();
}

QCoro::Task<> DeepgramSttService::dispose()
{
    // Set first, so that a warmUp still waiting for its address sees it and opens no socket.
    disposed_ = true;
    warm_.discard();
    co_await _teardown();
}

} // namespace orvane
