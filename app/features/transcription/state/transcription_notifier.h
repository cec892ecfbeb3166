#pragma once

#include "core/logging/app_logger.h"
#include "core/models/dictation_mode.h"
#include "core/providers/state_notifier.h"
#include "core/services/session_controls.h"
#include "features/history/state/history_notifier.h"
#include "features/notes/state/notes_notifier.h"
#include "features/transcription/state/dictation_delivery.h"
#include "features/transcription/state/session_sleep.h"
#include "features/transcription/state/text_refiner.h"
#include "features/transcription/state/transcription_settings.h"
#include "features/transcription/state/transcription_state.h"
#include "services/audio/audio_recorder_service.h"
#include "services/clipboard/clipboard_service.h"
#include "services/llm/llm_service.h"
#include "services/overlay/dictation_overlay_service.h"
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
// returns to idle. Every failure ends in the `error` status with a message for the user; words already
// recognised are kept in a note rather than lost.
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
        std::shared_ptr<DictationOverlayService> overlay{};
        std::shared_ptr<LlmService> llm{};
        std::shared_ptr<AppLogger> logger{};
        std::shared_ptr<HistoryNotifier> history{};
    };

    struct Options
    {
        SessionSleep sleep = sleepOnEventLoop;
        // How long a stop waits for the recognition client's result stream to end after its own stop.
        std::chrono::milliseconds resultStreamEndBound{2000};
    };

    // The pause on `done` before the session shows idle again.
    static constexpr std::chrono::milliseconds kDoneToIdle{2000};

    inline static const QString kMicrophoneRequired
        = QStringLiteral("Microphone access is required. Please grant permission in System Settings.");
    inline static const QString kTranscriptionFailed
        = QStringLiteral("Transcription failed. Please try again.");

    TranscriptionNotifier(Collaborators collaborators, TranscriptionSettings settings, Options options);
    TranscriptionNotifier(Collaborators collaborators, TranscriptionSettings settings)
        : TranscriptionNotifier(std::move(collaborators), std::move(settings), Options{})
    {
    }

    // Starts a dictation in `mode`. Ignored while one is recording, starting or still processing.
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
    QCoro::Task<> startFailed(quint64 session, bool overlayShown);
    QCoro::Task<> stopActiveDictation();
    QCoro::Task<> handleStreamError(quint64 session, QString error);
    QCoro::Task<> copyFromOverlay();

    void subscribeToResults(const std::shared_ptr<SttResultStream> &stream, quint64 session);
    void cancelResultsSubscription();
    void cancelAudioSubscription();
    void onResult(const SttResult &result);
    // Words recognised before a failure go to a note of their own, so the user never loses them.
    // Returns whether there were any.
    bool keepRecognisedWords();
    // Dismisses the panel on a failure path, where a runner that cannot be reached must not hide the
    // failure itself.
    QCoro::Task<> dismissAfterFailure();
    // The dictation ends in the error status; `wordsKept` tells that its words are in a note.
    void fail(bool wordsKept);
    // Waits for `step`; a failure of it is logged with `failure` and goes no further.
    QCoro::Task<> runLogged(QCoro::Task<> step, QString failure);
    std::optional<QStringList> vocabulary() const;
    QString modeLabel(DictationMode mode) const;

    const Collaborators c_;
    const TranscriptionSettings settings_;
    const Options options_;
    TextRefiner refiner_;
    DictationDelivery delivery_;

    bool disposed_ = false;
    quint64 session_ = 0;
    std::optional<QString> frontmostApp_;
    QString commandTarget_;
    QString buffer_;
    std::shared_ptr<SttResultStream> results_;
    std::optional<QList<QMetaObject::Connection>> resultsSubscription_;
    std::optional<QMetaObject::Connection> audioSubscription_;
    std::shared_ptr<CompletionSignal> recognitionDone_;
    // A start is between its first step and its end; a second start meanwhile is ignored.
    bool starting_ = false;
    // A stop that came before the recording began; the start ends the dictation once it has begun.
    bool stopRequestedWhileStarting_ = false;
    // The recorder is opening the microphone for the current dictation.
    bool recorderStarting_ = false;
    // The stop path or the stream-error path has taken the current dictation over; the other keeps out,
    // so a dictation ends exactly one way.
    bool ending_ = false;
};

} // namespace orvane
