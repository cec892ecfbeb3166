#include "features/transcription/state/transcription_notifier.h"

#include "core/errors/caught_error.h"
#include "core/utils/detach.h"
#include "features/history/data/transcription_record.h"

namespace orvane {

namespace {

// Clears a flag when the scope it guards ends, however it ends.
class FlagScope
{
public:
    explicit FlagScope(bool &flag)
        : flag_(flag)
    {
        flag_ = true;
    }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;
    ~FlagScope() { flag_ = false; }

private:
    bool &flag_;
};

} // namespace

TranscriptionNotifier::TranscriptionNotifier(Collaborators collaborators, TranscriptionSettings settings,
                                             Options options)
    : StateNotifier(TranscriptionState{})
    , c_(std::move(collaborators))
    , settings_(std::move(settings))
    , options_(std::move(options))
    , refiner_(c_.overlay, c_.llm, c_.logger, settings_, options_.sleep)
    , delivery_(c_.clipboard, c_.notes, c_.logger)
{
}

QCoro::Task<> TranscriptionNotifier::startRecording(DictationMode mode)
{
    const AppStatus status = state().status;
    if (status == AppStatus::recording)
        co_return;
    if (status == AppStatus::processing || starting_) {
        // One dictation at a time: the earlier one keeps the recognition client, the overlay and the
        // paste target until it has delivered.
        c_.logger->info(QStringLiteral("Notifier: start ignored — the previous dictation is still %1")
                            .arg(starting_ ? QStringLiteral("starting") : QStringLiteral("processing")));
        co_return;
    }
    co_await runStart(mode);
}

QCoro::Task<> TranscriptionNotifier::runStart(DictationMode mode)
{
    const auto self = shared_from_this();
    const FlagScope starting(starting_);
    stopRequestedWhileStarting_ = false;
    bool overlayShown = false;
    bool failed = false;
    quint64 session = 0;
    try {
        // Awaits stay out of conditions: g++ 12 mishandles the temporaries of a co_await inside one.
        const bool permitted = co_await c_.recorder->hasPermission();
        if (!permitted) {
            c_.logger->warning(QStringLiteral("Microphone permission not granted"));
            setState(state().copyWith({.status = AppStatus::error, .error = kMicrophoneRequired}));
            co_return;
        }
        // Asked for before anything else, so the connection is being made while the rest starts.
        std::shared_ptr<SttResultStream> stream = c_.stt->startStreaming(vocabulary(), settings_.language());
        frontmostApp_ = co_await c_.clipboard->captureFrontmostApp();
        c_.logger->info(QStringLiteral("Captured frontmost app: %1 (mode: %2)")
                            .arg(frontmostApp_.value_or(QStringLiteral("unknown")), name(mode)));

        const std::weak_ptr<TranscriptionNotifier> weak = self;
        c_.overlay->setOnStop([weak] {
            if (auto notifier = weak.lock())
                detach(notifier->stopRecording(), notifier->c_.logger,
                       QStringLiteral("stop from the overlay"));
        });
        c_.overlay->setOnCopy([weak] {
            if (auto notifier = weak.lock())
                detach(notifier->copyFromOverlay(), notifier->c_.logger,
                       QStringLiteral("copy from the overlay"));
        });
        overlayShown = true;
        co_await c_.overlay->show();
        co_await c_.overlay->updateStatus(modeLabel(mode));

        commandTarget_ = state().finalText;
        session = ++session_;
        buffer_.clear();
        ending_ = false;
        setState(state().copyWith({.status = AppStatus::recording,
                                   .partialText = QString(),
                                   .finalText = QString(),
                                   .rawText = QString(),
                                   .wasPasted = false,
                                   .savedAsNote = false,
                                   .wasAiCleaned = false,
                                   .activeDictationMode = mode}));
        recognitionDone_ = std::make_shared<CompletionSignal>();
        subscribeToResults(stream, session);

        {
            const FlagScope opening(recorderStarting_);
            co_await c_.recorder->startRecording(settings_.microphoneId());
        }
        if (session_ != session || ending_) {
            // A stop came while the microphone was opening. It asked the recorder to stop, which closes
            // the stream that has just opened; listening to it now would only feed a finished session.
            c_.logger->info(QStringLiteral("Notifier: stopped while the microphone was opening"));
            co_return;
        }
        audioSubscription_ = connect(c_.recorder->audioStream(), &AudioChunkStream::chunk, this,
                                     [this](const QByteArray &chunk) { c_.stt->addAudioData(chunk); });
    } catch (...) {
        const CaughtError caught = CaughtError::current();
        c_.logger->error(QStringLiteral("Failed to start recording"), caught.text, caught.stackTrace);
        failed = true;
    }
    // A start that failed after its dictation began may already be ending through a stop; that path
    // then decides the outcome.
    if (failed && (session == 0 || (session_ == session && !ending_)))
        co_await startFailed(session, overlayShown);
    else if (!failed && stopRequestedWhileStarting_ && session_ == session && !ending_)
        co_await stopActiveDictation();
}

QCoro::Task<> TranscriptionNotifier::startFailed(quint64 session, bool overlayShown)
{
    // Nothing of a failed start is left running: no open microphone, no recognition session, no panel.
    if (session != 0)
        ending_ = true;
    co_await runLogged(_stopActiveSession(), QStringLiteral("Failed to clean up after a failed start"));
    if (overlayShown)
        co_await dismissAfterFailure();
    fail(false);
}

QCoro::Task<> TranscriptionNotifier::stopRecording()
{
    const auto self = shared_from_this();
    const bool recorderRunning = co_await c_.recorder->isRecording();
    const bool active = state().status == AppStatus::recording;
    if (!active && starting_) {
        // The key was let go before the recording began (a hold released right after it started): the
        // dictation ends as soon as it has begun, instead of recording on until the next stop.
        stopRequestedWhileStarting_ = true;
        c_.logger->info(QStringLiteral("Notifier: stop requested while starting — ending the dictation "
                                       "once it has begun"));
        co_return;
    }
    if (!active) {
        if (recorderRunning || audioSubscription_ || resultsSubscription_)
            co_await _stopActiveSession();
        co_return;
    }
    if (ending_) {
        c_.logger->info(QStringLiteral("Notifier: stop ignored — the dictation is already ending"));
        co_return;
    }
    co_await stopActiveDictation();
}

QCoro::Task<> TranscriptionNotifier::stopActiveDictation()
{
    ending_ = true;
    const quint64 session = session_;
    setState(state().copyWith({.status = AppStatus::processing}));
    bool delivered = false;
    try {
        co_await c_.overlay->updateStatus(QStringLiteral("⏳ Processing..."));
        co_await _stopActiveSession();

        const QString transcript = buffer_.trimmed();
        c_.logger->info(QStringLiteral("Notifier: raw transcript = \"%1\"")
                            .arg(transcript.isEmpty() ? QStringLiteral("(empty)") : transcript));
        const DictationMode mode = state().activeDictationMode.value_or(DictationMode::aiEnhanced);
        if (transcript.isEmpty()) {
            co_await c_.overlay->dismiss();
            setState(state().copyWith({.status = AppStatus::idle, .finalText = QString()}));
            detach(warmUp(), c_.logger, QStringLiteral("warm up the recognition client"));
            co_return;
        }

        TextRefiner::Request request{.transcript = transcript,
                                     .mode = mode,
                                     .commandTarget = commandTarget_,
                                     .appName = frontmostApp_};
        const TextRefiner::Result refined = co_await refiner_.refine(std::move(request));
        co_await c_.overlay->dismiss();
        const DictationDelivery::Outcome outcome = co_await delivery_.deliver(mode, refined.finalText);
        delivered = true;

        const bool changed = refined.finalText != refined.rawText;
        setState(state().copyWith({.status = AppStatus::done,
                                   .finalText = refined.finalText,
                                   .rawText = refined.rawText,
                                   .wasPasted = outcome.pasted,
                                   .savedAsNote = outcome.savedAsNote,
                                   .wasAiCleaned = changed}));
        c_.history->addTranscription({
            .appName = frontmostApp_,
            .mode = mode == DictationMode::quickNote ? std::optional(TranscriptionRecord::kModeQuickNote)
                                                     : std::nullopt,
            .polishedText = changed ? std::optional(refined.finalText) : std::nullopt,
            .rawText = refined.rawText,
            .toggles = refined.toggles.anyOn() ? std::optional(refined.toggles) : std::nullopt,
        });

        co_await options_.sleep(kDoneToIdle);
        if (!disposed_ && state().status == AppStatus::done && session_ == session) {
            setState(state().copyWith({.status = AppStatus::idle}));
            detach(warmUp(), c_.logger, QStringLiteral("warm up the recognition client"));
        }
        co_return;
    } catch (...) {
        const CaughtError caught = CaughtError::current();
        c_.logger->error(QStringLiteral("Failed to stop recording"), caught.text, caught.stackTrace);
    }
    const bool wordsKept = !delivered && keepRecognisedWords();
    co_await dismissAfterFailure();
    fail(wordsKept);
}

QCoro::Task<> TranscriptionNotifier::_stopActiveSession()
{
    const auto self = shared_from_this();
    cancelAudioSubscription();
    // While the microphone is still opening the recorder does not count as recording yet; stopping it
    // anyway makes that start close what it opened.
    bool recording = recorderStarting_;
    if (!recording)
        recording = co_await c_.recorder->isRecording();
    if (recording)
        co_await c_.recorder->stopRecording();

    c_.logger->info(QStringLiteral("Notifier: stopping STT..."));
    co_await c_.stt->stopStreaming();
    c_.logger->info(QStringLiteral("Notifier: STT stopped"));

    if (resultsSubscription_) {
        const std::shared_ptr<CompletionSignal> done = recognitionDone_;
        bool ended = true;
        if (done)
            ended = co_await CompletionSignal::wait(done, options_.resultStreamEndBound);
        if (!ended)
            c_.logger->warning(QStringLiteral("Notifier: STT subscription done timeout — forcing cancel"));
        cancelResultsSubscription();
    }
    resultsSubscription_.reset();
    recognitionDone_.reset();
}

void TranscriptionNotifier::subscribeToResults(const std::shared_ptr<SttResultStream> &stream,
                                               quint64 session)
{
    results_ = stream;
    const std::shared_ptr<CompletionSignal> done = recognitionDone_;
    resultsSubscription_ = QList<QMetaObject::Connection>{
        connect(stream.get(), &SttResultStream::result, this, &TranscriptionNotifier::onResult),
        connect(stream.get(), &SttResultStream::done, this,
                [this, done] {
                    c_.logger->info(QStringLiteral("Notifier: STT stream done"));
                    done->complete();
                }),
        connect(stream.get(), &SttResultStream::error, this,
                [this, done, session](const QString &error) {
                    done->complete();
                    detach(handleStreamError(session, error), c_.logger,
                           QStringLiteral("handle a recognition failure"));
                }),
    };
}

void TranscriptionNotifier::cancelResultsSubscription()
{
    if (resultsSubscription_) {
        for (const QMetaObject::Connection &connection : std::as_const(*resultsSubscription_))
            disconnect(connection);
    }
    resultsSubscription_.reset();
    results_.reset();
}

void TranscriptionNotifier::cancelAudioSubscription()
{
    if (audioSubscription_)
        disconnect(*audioSubscription_);
    audioSubscription_.reset();
}

void TranscriptionNotifier::onResult(const SttResult &result)
{
    c_.logger->info(
        QStringLiteral("Notifier: received STT result (final=%1): \"%2\"")
            .arg(result.isFinal ? QStringLiteral("true") : QStringLiteral("false"), result.transcript));
    QString display;
    if (result.isFinal) {
        buffer_ += result.transcript + QLatin1Char(' ');
        display = buffer_.trimmed();
        c_.logger->info(QStringLiteral("Notifier: buffer now: \"%1\"").arg(display));
    } else {
        // Interim words are shown, never kept: the next result replaces them.
        display = (buffer_ + result.transcript).trimmed();
    }
    setState(state().copyWith({.partialText = display}));
    detach(c_.overlay->updateText(display), c_.logger, QStringLiteral("show the live text"));
}

QCoro::Task<> TranscriptionNotifier::handleStreamError(quint64 session, QString error)
{
    const auto self = shared_from_this();
    c_.logger->error(QStringLiteral("Notifier: STT stream error"), error);
    if (disposed_ || session_ != session)
        co_return;
    if (ending_) {
        // The stop path already owns this dictation and will deliver what was recognised.
        c_.logger->info(
            QStringLiteral("Notifier: STT stream error while stopping — delivering what was recognised"));
        co_return;
    }
    ending_ = true;
    co_await runLogged(_stopActiveSession(), QStringLiteral("Failed to clean up after STT error"));
    if (disposed_ || session_ != session)
        co_return;
    const bool wordsKept = keepRecognisedWords();
    co_await dismissAfterFailure();
    fail(wordsKept);
}

bool TranscriptionNotifier::keepRecognisedWords()
{
    const QString words = buffer_.trimmed();
    if (words.isEmpty())
        return false;
    delivery_.saveToNewNote(words);
    c_.logger->info(
        QStringLiteral("Notifier: dictation failed — the words recognised so far were saved as a note"));
    return true;
}

QCoro::Task<> TranscriptionNotifier::dismissAfterFailure()
{
    co_await runLogged(c_.overlay->dismiss(), QStringLiteral("Notifier: could not dismiss the overlay"));
}

QCoro::Task<> TranscriptionNotifier::runLogged(QCoro::Task<> step, QString failure)
{
    try {
        co_await std::move(step);
    } catch (...) {
        const CaughtError caught = CaughtError::current();
        c_.logger->error(failure, caught.text, caught.stackTrace);
    }
}

void TranscriptionNotifier::fail(bool wordsKept)
{
    TranscriptionState::Changes changes{.status = AppStatus::error, .error = kTranscriptionFailed};
    if (wordsKept)
        changes.savedAsNote = true;
    setState(state().copyWith(changes));
}

QCoro::Task<> TranscriptionNotifier::copyFromOverlay()
{
    const QString text = buffer_.trimmed();
    if (text.isEmpty())
        co_return;
    co_await c_.clipboard->copyToClipboard(text);
    c_.logger->info(QStringLiteral("Text copied from overlay"));
}

QCoro::Task<> TranscriptionNotifier::toggleRecording()
{
    switch (state().status) {
    case AppStatus::recording: co_await stopRecording(); break;
    case AppStatus::idle:
    case AppStatus::done:
    case AppStatus::error: co_await startRecording(DictationMode::aiEnhanced); break;
    case AppStatus::processing: break;
    }
}

QMetaObject::Connection TranscriptionNotifier::onStatusChanged(const QObject *context,
                                                               std::function<void(AppStatus)> onChange)
{
    return onStateChanged(
        context,
        [onChange = std::move(onChange)](const TranscriptionState &previous, const TranscriptionState &next) {
            if (previous.status != next.status)
                onChange(next.status);
        });
}

QCoro::Task<> TranscriptionNotifier::warmUp()
{
    co_await c_.stt->warmUp(vocabulary(), settings_.language());
}

void TranscriptionNotifier::dispose()
{
    disposed_ = true;
}

QCoro::Task<> TranscriptionNotifier::cleanup()
{
    const auto self = shared_from_this();
    if (recognitionDone_)
        recognitionDone_->complete();
    cancelAudioSubscription();
    cancelResultsSubscription();
    co_await c_.recorder->dispose();
    co_await c_.stt->dispose();
}

std::optional<QStringList> TranscriptionNotifier::vocabulary() const
{
    QStringList terms = settings_.customVocabulary();
    if (terms.isEmpty())
        return std::nullopt;
    return terms;
}

QString TranscriptionNotifier::modeLabel(DictationMode mode) const
{
    QString text = QStringLiteral("● ") + label(mode);
    if (frontmostApp_)
        text += QStringLiteral("  (%1)").arg(*frontmostApp_);
    return text;
}

} // namespace orvane
