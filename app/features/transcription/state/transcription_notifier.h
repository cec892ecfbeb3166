#pragma once

#include "core/logging/app_logger.h"
#include "core/models/dictation_mode.h"
#include "core/providers/state_notifier.h"
#include "core/services/session_controls.h"
#include "features/history/state/history_notifier.h"
#include "features/notes/state/notes_notifier.h"
#include "features/transcription/state/dictation_audio.h"
#include "features/transcription/state/dictation_delivery.h"
#include "features/transcription/state/offline_recognition.h"
#include "features/transcription/state/session_sleep.h"
#include "features/transcription/state/text_refiner.h"
#include "features/transcription/state/transcription_settings.h"
#include "features/transcription/state/transcription_state.h"
#include "services/audio/audio_recorder_service.h"
#include "services/clipboard/clipboard_service.h"
#include "services/llm/llm_service.h"
#include "services/stt/completion_signal.h"
#include "services/stt/stt_service.h"

#include <QCoroTask>
#include <QList>

#include <chrono>
#include <memory>
#include <optional>

namespace orvane {

// Runs dictation, one at a time: opens the microphone, streams it to the recognition client, shows the
// words as they come, and on stop turns them into the final text (snippets, voice command or cleanup),
// pastes it into the application that was in front or keeps it in a note, records it in the history and
// returns to idle. When the recognition service fails, an English dictation's recorded audio is
// recognised on this machine instead; otherwise the failure ends in the `error` status with a message for
// the user, and the words already shown are kept in a note rather than lost. Its state is all a view
// needs: the floating panel, the main window and the tray follow it.
class TranscriptionNotifier final
    : public StateNotifier<TranscriptionState>
    , public SessionControls
    , public std::enable_shared_from_this<TranscriptionNotifier>
{
    Q_OBJECT

public:
    struct Collaborators
    {
        std::shared_ptr<SttService> stt{};
        std::shared_ptr<AudioRecorderService> recorder{};
        std::shared_ptr<ClipboardService> clipboard{};
        std::shared_ptr<NotesNotifier> notes{};
        std::shared_ptr<LlmService> llm{};
        std::shared_ptr<AppLogger> logger{};
        std::shared_ptr<HistoryNotifier> history{};
        // The recognizer on this machine that recognises a dictation again when `stt` failed; none when
        // `stt` is that recognizer already.
        std::shared_ptr<SttService> offlineStt{};
    };

    struct Options
    {
        SessionSleep sleep = sleepOnEventLoop;
        // How long a stop waits for the recognition client's result stream to end after its own stop.
        std::chrono::milliseconds resultStreamEndBound{2000};
        // The most audio kept to recognise again offline; a longer dictation that fails keeps the words
        // shown instead, so a failure never costs more than this much extra work and memory.
        std::chrono::seconds offlineAudioLimit{120};
    };

    // The pause on `done` before the session shows idle again.
    static constexpr std::chrono::milliseconds kDoneToIdle{2000};

    TranscriptionNotifier(Collaborators collaborators, TranscriptionSettings settings, Options options);
    TranscriptionNotifier(Collaborators collaborators, TranscriptionSettings settings)
        : TranscriptionNotifier(std::move(collaborators), std::move(settings), Options{})
    {
    }

    // Starts a dictation in `mode`. Ignored while one is starting, recording or still processing.
    QCoro::Task<> startRecording(DictationMode mode) override;
    // Ends the running dictation and delivers its text; also ends a recording left over by a failed start.
    // Returns once the dictation is over, after the pause on `done` when it delivered.
    QCoro::Task<> stopRecording() override;
    // The record button: stops while recording, starts an AI Enhanced dictation when idle, done or failed.
    QCoro::Task<> toggleRecording() override;
    AppStatus status() const override { return state().status; }
    // Calls `onChange` only when the status itself changes, not on every live-text update.
    QMetaObject::Connection onStatusChanged(const QObject *context,
                                            std::function<void(AppStatus)> onChange) override;
    // Has the recognition client prepare a connection so the next dictation streams at once.
    QCoro::Task<> warmUp();

    // The container is letting go: nothing changes state after this.
    void dispose();
    // Ends whatever runs and releases the microphone and the recognition client.
    QCoro::Task<> cleanup();

private:
    QCoro::Task<> _stopActiveSession();
    QCoro::Task<> runStart(DictationMode mode);
    QCoro::Task<> startFailed(quint64 session);
    QCoro::Task<> stopActiveDictation();
    // Turns the stopped dictation's transcript into the delivered text, from `done` back to idle.
    QCoro::Task<> finish(quint64 session, QString transcript, bool recognisedOffline);
    QCoro::Task<> handleStreamError(quint64 session, SttFailure failure);
    // Ends a dictation whose recognition failed: recognised again offline when it can be, otherwise
    // failed with the words shown kept.
    QCoro::Task<> endFailedRecognition(quint64 session);
    bool canRecogniseOffline() const;

    void subscribeToResults(const std::shared_ptr<SttResultStream> &stream, quint64 session);
    void cancelResultsSubscription();
    void cancelAudioSubscription();
    void onResult(const SttResult &result);
    void onAudio(const QByteArray &chunk);
    // The dictation ends in the error status. With `keepShownWords`, the words the user saw (the latest
    // guess included) go to a note of their own, so the user never loses them.
    void fail(const TranscriptionError &error, bool keepShownWords);
    // Moves to `phase`, keeping the error shown until a change that reports the outcome.
    void setPhase(DictationPhase phase);
    void reportStep(ProcessingStep step, const QList<DiffSegment> &diff);
    // Waits for `step`; a failure of it is logged with `failure` and goes no further.
    QCoro::Task<> runLogged(QCoro::Task<> step, QString failure);
    std::optional<QStringList> vocabulary() const;
    bool isCurrent(quint64 session) const { return !disposed_ && session_ == session; }

    const Collaborators c_;
    const TranscriptionSettings settings_;
    const Options options_;
    TextRefiner refiner_;
    DictationDelivery delivery_;
    OfflineRecognition offline_;

    bool disposed_ = false;
    quint64 session_ = 0;
    QString commandTarget_;
    QString buffer_;
    DictationAudio audio_;
    // The first recognition failure of the current dictation.
    std::optional<SttFailure> streamFailure_;
    std::shared_ptr<SttResultStream> results_;
    std::optional<QList<QMetaObject::Connection>> resultsSubscription_;
    std::optional<QMetaObject::Connection> audioSubscription_;
    std::shared_ptr<CompletionSignal> recognitionDone_;
    // A stop that came before the recording began; the start ends the dictation once it has begun.
    bool stopRequestedWhileStarting_ = false;
    // The recorder is opening the microphone for the current dictation.
    bool recorderStarting_ = false;
};

} // namespace orvane
