/*
 * Runs one dictation at a time, from the start to the delivered text. runStart opens the
 * recognition stream and the microphone, onAudio sends sound out and onResult takes words in; a
 * stop or a failure closes both through _stopActiveSession and goes on to finish or
 * endFailedRecognition. Other events can run during an await, so resumed steps compare the session
 * number, the phase or both with what they expect. The phase `ending` marks a dictation that one
 * path has taken over.
 */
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
    // A copy would lower the flag early, as soon as the first of the two ended.
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;
    ~FlagScope() { flag_ = false; }

private:
    // The flag is held by reference and has to outlive the scope.
    bool &flag_;
};

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// A stall has no wording of its own: like a general failure it leaves the switch and becomes
// transcriptionFailed.
TranscriptionError errorFor(const SttFailure &failure)
{
    switch (failure.kind) {
    case SttFailureKind::authenticationExpired: return TranscriptionError::authenticationExpired();
    case SttFailureKind::tooLong: return TranscriptionError::recordingTooLong();
    case SttFailureKind::failed:
    case SttFailureKind::stalled: break;
    }
    return TranscriptionError::transcriptionFailed();
}

} // namespace

// Members are initialised in the order of their declaration, so c_, settings_ and options_ have to
// be declared ahead of refiner_, delivery_, offline_ and audio_, which read them here.
TranscriptionNotifier::TranscriptionNotifier(Collaborators collaborators, TranscriptionSettings settings,
                                             Options options)
    : StateNotifier(TranscriptionState{})
    , c_(std::move(collaborators))
    , settings_(std::move(settings))
    , options_(std::move(options))
    , refiner_([this](ProcessingStep step, const QList<DiffSegment> &diff) { reportStep(step, diff); },
               c_.llm, c_.logger, settings_, options_.sleep)
    , delivery_(c_.clipboard, c_.notes, c_.logger)
    , offline_(c_.offlineStt, c_.logger)
    , audio_(options_.offlineAudioLimit)
{
}

// The gate in front of runStart. A dictation that is being closed after a recognition failure
// still has the status `recording`, so the first check turns a start away then too.
QCoro::Task<> TranscriptionNotifier::startRecording(DictationMode mode)
{
    const AppStatus status = state().status;
    if (status == AppStatus::recording)
        co_return;
    const DictationPhase phase = state().phase;
    if (status == AppStatus::processing || phase == DictationPhase::starting) {
        // One dictation at a time: the earlier one keeps the recognition client, the overlay and the
        // paste target until it has delivered.
        c_.logger->info(QStringLiteral("Notifier: start ignored — the previous dictation is still %1")
                            .arg(phase == DictationPhase::starting ? QStringLiteral("starting")
                                                                   : QStringLiteral("processing")));
        co_return;
    }
    co_await runStart(mode);
}

// The local session number stays 0 until the dictation has really begun. The code after the try
// block uses that to tell a failure during the preparations from one in a running dictation.
QCoro::Task<> TranscriptionNotifier::runStart(DictationMode mode)
{
    // Keeps the notifier alive until the coroutine ends, as members are used after the awaits.
    const auto self = shared_from_this();
    stopRequestedWhileStarting_ = false;
    // Set before the first await: the status still has its old value, so this phase is what turns
    // away a second start during the permission check.
    setPhase(DictationPhase::starting);
    bool failed = false;
    quint64 session = 0;
    try {
        // Awaits stay out of conditions: g++ 12 mishandles the temporaries of a co_await inside one.
        const bool permitted = co_await c_.recorder->hasPermission();
        if (!permitted) {
            c_.logger->warning(QStringLiteral("Microphone permission not granted"));
            setState(state().copyWith({.status = AppStatus::error,
                                       .error = TranscriptionError::microphoneRequired(),
                                       .phase = DictationPhase::failed}));
            co_return;
        }
        // Asked for before anything else, so the connection is being made while the rest starts.
        std::shared_ptr<SttResultStream> stream = c_.stt->startStreaming(vocabulary(), settings_.language());
        const std::optional<QString> appName = co_await c_.clipboard->captureFrontmostApp();
        c_.logger->info(QStringLiteral("Captured frontmost app: %1 (mode: %2)")
                            .arg(appName.value_or(QStringLiteral("unknown")), name(mode)));

        // Has to be read before the state below empties finalText: the previous dictation's text
        // is what a spoken command edits.
        commandTarget_ = state().finalText;
        // Steps of an earlier dictation hold the old number and can tell that they are out of
        // date. If session 3 is still in its pause at the end of finish when this becomes 4, it
        // leaves the new state alone.
        session = ++session_;
        buffer_.clear();
        audio_.clear();
        streamFailure_.reset();
        setState(state().copyWith({.status = AppStatus::recording,
                                   .partialText = QString(),
                                   .finalText = QString(),
                                   .rawText = QString(),
                                   .wasPasted = false,
                                   .savedAsNote = false,
                                   .wasAiCleaned = false,
                                   .activeDictationMode = mode,
                                   .phase = DictationPhase::recording,
                                   .step = ProcessingStep::none,
                                   .diff = QList<DiffSegment>(),
                                   .appName = appName,
                                   .setAppName = true,
                                   .recognisedOffline = false,
                                   .wordsAtStopOnly = !c_.stt->deliversWordsWhileRecording()}));
        // Has to exist before subscribeToResults, which copies it into its handlers and may
        // complete it at once.
        recognitionDone_ = std::make_shared<CompletionSignal>();
        subscribeToResults(stream, session);
        if (!isCurrent(session) || state().phase != DictationPhase::recording) {
            // The recognition had already failed for good: the dictation ended before the microphone
            // was opened.
            co_return;
        }

        {
            // While the flag is up, _stopActiveSession stops the recorder without asking whether
            // it is recording. The scope lowers it also when the opening throws.
            const FlagScope opening(recorderStarting_);
            co_await c_.recorder->startRecording(settings_.microphoneId());
        }
        if (session_ != session || state().phase != DictationPhase::recording) {
            // A stop came while the microphone was opening. It asked the recorder to stop, which closes
            // the stream that has just opened; listening to it now would only feed a finished session.
            c_.logger->info(QStringLiteral("Notifier: stopped while the microphone was opening"));
            co_return;
        }
        audioSubscription_ = connect(c_.recorder->audioStream(), &AudioChunkStream::chunk, this,
                                     &TranscriptionNotifier::onAudio);
    } catch (...) {
        const CaughtError caught = CaughtError::current();
        c_.logger->error(QStringLiteral("Failed to start recording"), caught.text, caught.stackTrace);
        // A catch block cannot contain co_await, so the failure is only noted here and the cleanup
        // follows below.
        failed = true;
    }
    // A start that failed after its dictation began may already be ending through a stop; that path
    // then decides the outcome.
    const bool stillOurs = session_ == session && state().phase == DictationPhase::recording;
    // Session 0 means the failure came before the dictation began, so no other path can be ending
    // it. A stop remembered during the start is carried out only when the start succeeded.
    if (failed && (session == 0 || stillOurs))
        co_await startFailed(session);
    else if (!failed && stopRequestedWhileStarting_ && stillOurs)
        co_await stopActiveDictation();
}

// Without a session the phase stays `starting`, which already turns new starts away. With one,
// `ending` makes a stop or a late recognition error leave the outcome to this path.
QCoro::Task<> TranscriptionNotifier::startFailed(quint64 session)
{
    // Nothing of a failed start is left running: no open microphone, no recognition session, no panel.
    if (session != 0)
        setPhase(DictationPhase::ending);
    // An exception from the cleanup ends in the log, so the error state below is reached either
    // way.
    co_await runLogged(_stopActiveSession(), QStringLiteral("Failed to clean up after a failed start"));
    fail(TranscriptionError::transcriptionFailed(), /*keepShownWords=*/false);
}

// The state picks one of four outcomes: a start under way remembers the stop, a session that is
// not recording only has leftovers closed, one already ending is left alone, and a recording one
// is ended.
QCoro::Task<> TranscriptionNotifier::stopRecording()
{
    const auto self = shared_from_this();
    // Asked before the state is read, so that no await lies between the checks below and the
    // switch to `processing` in stopActiveDictation.
    const bool recorderRunning = co_await c_.recorder->isRecording();
    const bool active = state().status == AppStatus::recording;
    const DictationPhase phase = state().phase;
    if (!active && phase == DictationPhase::starting) {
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
    // The status can still be `recording` here, because a failure path changes only the phase when
    // it takes over.
    if (phase == DictationPhase::ending) {
        c_.logger->info(QStringLiteral("Notifier: stop ignored — the dictation is already ending"));
        co_return;
    }
    co_await stopActiveDictation();
}

QCoro::Task<> TranscriptionNotifier::stopActiveDictation()
{
    const quint64 session = session_;
    // Changed before the first await: from here a new start is refused, and a recognition error
    // that arrives during the stop is recorded but left for this method to handle.
    setState(state().copyWith({.status = AppStatus::processing,
                               .phase = DictationPhase::ending,
                               .step = ProcessingStep::recognising}));
    try {
        co_await _stopActiveSession();
    } catch (...) {
        const CaughtError caught = CaughtError::current();
        c_.logger->error(QStringLiteral("Failed to stop recording"), caught.text, caught.stackTrace);
        fail(TranscriptionError::transcriptionFailed(), /*keepShownWords=*/true);
        co_return;
    }
    // The failure may have come during the stop, or earlier while recording went on for the sake
    // of offline recognition.
    if (streamFailure_) {
        co_await endFailedRecognition(session);
        co_return;
    }
    // Each final result leaves a space behind it in the buffer, hence the trim: "hello " and
    // "world " give "hello world".
    co_await finish(session, buffer_.trimmed(), /*recognisedOffline=*/false);
}

// The common end for words from the service and from the offline recognizer: refine, deliver,
// record in the history, show the result for a while, return to idle. An exception on the way ends
// in fail.
QCoro::Task<> TranscriptionNotifier::finish(quint64 session, QString transcript, bool recognisedOffline)
{
    const auto self = shared_from_this();
    bool delivered = false;
    try {
        // The words themselves only at debug level: the log may leave the machine in a report.
        c_.logger->info(QStringLiteral("Notifier: raw transcript: %1 characters").arg(transcript.size()));
        c_.logger->debug(QStringLiteral("Notifier: raw transcript = \"%1\"").arg(transcript));
        const DictationMode mode = state().activeDictationMode.value_or(DictationMode::aiEnhanced);
        if (transcript.isEmpty()) {
            // Silence is not an error: the session returns to idle without a call to the model, a
            // delivery or a history entry.
            setState(state().copyWith({.status = AppStatus::idle,
                                       .finalText = QString(),
                                       .phase = DictationPhase::idle,
                                       .step = ProcessingStep::none}));
            detach(warmUp(), c_.logger, QStringLiteral("warm up the recognition client"));
            co_return;
        }

        TextRefiner::Request request{.transcript = transcript,
                                     .mode = mode,
                                     .commandTarget = commandTarget_,
                                     .appName = state().appName};
        const TextRefiner::Result refined = co_await refiner_.refine(std::move(request));
        reportStep(ProcessingStep::delivering, {});
        const DictationDelivery::Outcome outcome = co_await delivery_.deliver(mode, refined.finalText);
        // From here on the text has reached its destination, so a later exception must not save
        // the shown words in a note as well.
        delivered = true;

        // The raw text already has its snippets expanded, so expansion alone does not count as a
        // change: "brb" turned into "be right back" and otherwise untouched is the same in both
        // fields.
        const bool changed = refined.finalText != refined.rawText;
        setState(state().copyWith({.status = AppStatus::done,
                                   .finalText = refined.finalText,
                                   .rawText = refined.rawText,
                                   .wasPasted = outcome.pasted,
                                   .savedAsNote = outcome.savedAsNote,
                                   .wasAiCleaned = changed,
                                   .phase = DictationPhase::done,
                                   .step = ProcessingStep::none,
                                   .recognisedOffline = recognisedOffline}));
        c_.history->addTranscription({
            .appName = state().appName,
            .mode = mode == DictationMode::quickNote ? std::optional(TranscriptionRecord::kModeQuickNote)
                                                     : std::nullopt,
            .polishedText = changed ? std::optional(refined.finalText) : std::nullopt,
            .rawText = refined.rawText,
            .toggles = refined.toggles.anyOn() ? std::optional(refined.toggles) : std::nullopt,
        });

        co_await options_.sleep(kDoneToIdle);
        // The status `done` lets a new start through, so another dictation may have begun during
        // the pause; its state must not be set to idle.
        if (isCurrent(session) && state().status == AppStatus::done) {
            setState(state().copyWith({.status = AppStatus::idle, .phase = DictationPhase::idle}));
            detach(warmUp(), c_.logger, QStringLiteral("warm up the recognition client"));
        }
        co_return;
    } catch (...) {
        const CaughtError caught = CaughtError::current();
        c_.logger->error(QStringLiteral("Failed to stop recording"), caught.text, caught.stackTrace);
    }
    // Reached only after an exception, as the paths through the try block return on their own.
    fail(TranscriptionError::transcriptionFailed(), /*keepShownWords=*/!delivered);
}

// Closes the session in the direction the sound travels: audio subscription, recorder,
// recognition, results. The results stay connected until the stream has ended or the wait runs
// out, because the last words can arrive during the stop.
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
        // The wait holds its own reference, so the signal outlives a reset of the member in the
        // meantime.
        const std::shared_ptr<CompletionSignal> done = recognitionDone_;
        bool ended = true;
        // The bound keeps a stream that never reports its end from holding the dictation in
        // `processing`. Running out of time is logged and is no failure: the words received so far
        // are used.
        if (done)
            ended = co_await CompletionSignal::wait(done, options_.resultStreamEndBound);
        if (!ended)
            c_.logger->warning(QStringLiteral("Notifier: STT subscription done timeout — forcing cancel"));
        cancelResultsSubscription();
    }
    resultsSubscription_.reset();
    recognitionDone_.reset();
}

// Both the end and an error of the stream complete the signal, so the wait in _stopActiveSession
// is released either way. The handlers hold the signal itself and not the member, which the next
// dictation replaces.
void TranscriptionNotifier::subscribeToResults(const std::shared_ptr<SttResultStream> &stream,
                                               quint64 session)
{
    // This reference keeps the stream alive while it is subscribed to. The error handler has only
    // a plain pointer, since a shared one stored in the stream's own connection would make the
    // stream hold itself.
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
                [this, done, session, stream = stream.get()](const QString &) {
                    done->complete();
                    detach(handleStreamError(session, stream->failure().value_or(SttFailure{})), c_.logger,
                           QStringLiteral("handle a recognition failure"));
                }),
    };
    // The connection is made in the background from the moment the stream was asked for; whatever ended
    // it before now is read from the stream, not lost.
    if (const std::optional<SttFailure> &failure = stream->failure()) {
        done->complete();
        detach(handleStreamError(session, *failure), c_.logger,
               QStringLiteral("handle a recognition failure"));
    } else if (stream->isClosed()) {
        // A stream that closed without a failure sends nothing more, so there is only the signal
        // left to complete.
        done->complete();
    }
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

// The stop and cleanup paths both come through here, so a call without a subscription has to do
// nothing.
void TranscriptionNotifier::cancelAudioSubscription()
{
    if (audioSubscription_)
        disconnect(*audioSubscription_);
    audioSubscription_.reset();
}

void TranscriptionNotifier::onResult(const SttResult &result)
{
    // Lengths at info level, the words only at debug level: the log may leave the machine in a report.
    c_.logger->info(QStringLiteral("Notifier: received STT result (final=%1, %2 characters)")
                        .arg(boolText(result.isFinal))
                        .arg(result.transcript.size()));
    c_.logger->debug(QStringLiteral("Notifier: STT result text: \"%1\"").arg(result.transcript));
    // After a final "hello" the buffer is "hello ". An interim "wor" then shows "hello wor" and
    // leaves the buffer alone; the final "world" makes it "hello world ".
    QString display;
    if (result.isFinal) {
        buffer_ += result.transcript + QLatin1Char(' ');
        display = buffer_.trimmed();
        c_.logger->info(QStringLiteral("Notifier: buffer now %1 characters").arg(display.size()));
    } else {
        // Interim words are shown, never kept: the next result replaces them.
        display = (buffer_ + result.transcript).trimmed();
    }
    setState(state().copyWith({.partialText = display}));
}

void TranscriptionNotifier::onAudio(const QByteArray &chunk)
{
    c_.stt->addAudioData(chunk);
    // The copy grows by 32000 bytes a second, about 1.9 MB a minute, so it is kept only when there
    // is a recognizer to replay it.
    if (c_.offlineStt)
        audio_.append(chunk);
}

// Only the first failure of the current dictation counts. It is then left to a stop already under
// way, put off until the stop if the audio can be recognised offline, or ends the dictation here.
QCoro::Task<> TranscriptionNotifier::handleStreamError(quint64 session, SttFailure failure)
{
    const auto self = shared_from_this();
    c_.logger->error(QStringLiteral("Notifier: STT stream error"), failure.message);
    if (!isCurrent(session) || streamFailure_)
        co_return;
    // Stored before the phase is looked at, since whichever path ends the dictation reads it from
    // here.
    streamFailure_ = failure;
    if (state().phase == DictationPhase::ending) {
        // The stop path owns this dictation; it finds the failure once the session has stopped.
        c_.logger->info(QStringLiteral("Notifier: STT stream error while stopping — the stop decides"));
        co_return;
    }
    if (canRecogniseOffline()) {
        // The audio is still being recorded; at the stop it is recognised on this machine.
        c_.logger->info(QStringLiteral("Notifier: recognition failed — recording on, the audio will be "
                                       "recognised offline at the stop"));
        co_return;
    }
    // Takes the dictation over: stopRecording ignores a stop in this phase, and the status, still
    // `recording`, keeps a new start out.
    setPhase(DictationPhase::ending);
    co_await runLogged(_stopActiveSession(), QStringLiteral("Failed to clean up after STT error"));
    if (!isCurrent(session))
        co_return;
    co_await endFailedRecognition(session);
}

// Asked when the recognition fails and again when the dictation ends. The answer can turn from yes
// to no in between, because audio that outgrows its limit is dropped.
bool TranscriptionNotifier::canRecogniseOffline() const
{
    return offline_.canRecognise(settings_.language()) && audio_.isComplete();
}

QCoro::Task<> TranscriptionNotifier::endFailedRecognition(quint64 session)
{
    const auto self = shared_from_this();
    // The service's failure is the one reported in the end, even when the offline attempt fails
    // too or hears nothing.
    const TranscriptionError error = errorFor(streamFailure_.value_or(SttFailure{}));
    if (!canRecogniseOffline()) {
        if (!audio_.isComplete())
            c_.logger->info(QStringLiteral("Notifier: the dictation is too long to recognise again offline"));
        fail(error, /*keepShownWords=*/true);
        co_return;
    }
    setState(state().copyWith({.status = AppStatus::processing,
                               .phase = DictationPhase::ending,
                               .step = ProcessingStep::recognisingOffline}));
    // The two byte arrays share one buffer, so nothing is duplicated, and clearing the member
    // leaves the bytes to this coroutine.
    const QByteArray audio = audio_.bytes();
    audio_.clear();
    std::optional<QString> text;
    try {
        text = co_await offline_.recognise(audio, vocabulary());
    } catch (...) {
        const CaughtError caught = CaughtError::current();
        c_.logger->error(QStringLiteral("Notifier: offline recognition failed"), caught.text,
                         caught.stackTrace);
    }
    if (!isCurrent(session))
        co_return;
    // An exception above leaves the text absent, so it ends in the same way as a reported failure
    // or silence.
    if (!text || text->isEmpty()) {
        fail(error, /*keepShownWords=*/true);
        co_return;
    }
    co_await finish(session, *text, /*recognisedOffline=*/true);
}

// Awaiting the task inside the try block turns its exception into a log entry, so the caller goes
// on with its next step. Both parameters are taken by value and live in the coroutine itself.
QCoro::Task<> TranscriptionNotifier::runLogged(QCoro::Task<> step, QString failure)
{
    try {
        co_await std::move(step);
    } catch (...) {
        const CaughtError caught = CaughtError::current();
        c_.logger->error(failure, caught.text, caught.stackTrace);
    }
}

// Puts a dictation into the error state. What it can save are the words last on display, interim
// ones included, and not just the final results in the buffer.
void TranscriptionNotifier::fail(const TranscriptionError &error, bool keepShownWords)
{
    TranscriptionState::Changes changes{.status = AppStatus::error,
                                        .error = error,
                                        .phase = DictationPhase::failed,
                                        .step = ProcessingStep::none,
                                        .diff = QList<DiffSegment>()};
    const QString shown = state().partialText.trimmed();
    if (keepShownWords && !shown.isEmpty()) {
        delivery_.saveToNewNote(shown);
        c_.logger->info(QStringLiteral("Notifier: dictation failed — the words shown were saved as a note"));
        changes.savedAsNote = true;
    }
    setState(state().copyWith(changes));
}

// Passes the present error along, so that a change of phase leaves it as it is.
void TranscriptionNotifier::setPhase(DictationPhase phase)
{
    setState(state().copyWith({.error = state().error, .phase = phase}));
}

// The difference is set with every step, so a step that comes without one removes what an earlier
// step showed.
void TranscriptionNotifier::reportStep(ProcessingStep step, const QList<DiffSegment> &diff)
{
    setState(state().copyWith({.step = step, .diff = diff}));
}

// During a start the status still has its earlier value, so a toggle then goes to startRecording,
// which ignores it.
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

// The state changes with each result and step, too; the comparison lets through only the changes
// of status.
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

// Takes the vocabulary and language from the same settings as runStart, so the client is prepared
// for the next dictation as long as they do not change.
QCoro::Task<> TranscriptionNotifier::warmUp()
{
    co_await c_.stt->warmUp(vocabulary(), settings_.language());
}

// Only marks the notifier as disposed; closing the recorder and the recognizers needs awaits and
// is done in cleanup.
void TranscriptionNotifier::dispose()
{
    disposed_ = true;
}

QCoro::Task<> TranscriptionNotifier::cleanup()
{
    const auto self = shared_from_this();
    // Releases a stop that is still waiting for the end of the stream, which would otherwise sit
    // out its bound.
    if (recognitionDone_)
        recognitionDone_->complete();
    // Both subscriptions are cut before the recorder and the recognizers are disposed, so that
    // closing those does not call back into this object through them.
    cancelAudioSubscription();
    cancelResultsSubscription();
    co_await c_.recorder->dispose();
    co_await c_.stt->dispose();
    if (c_.offlineStt)
        co_await c_.offlineStt->dispose();
}

// An empty list becomes an absent one, so the recognizers are handed either some terms or no
// vocabulary at all.
std::optional<QStringList> TranscriptionNotifier::vocabulary() const
{
    QStringList terms = settings_.customVocabulary();
    if (terms.isEmpty())
        return std::nullopt;
    return terms;
}

} // namespace orvane
