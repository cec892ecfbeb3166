/*
 * Translates pairs of consecutive session states into calls on the overlay service, and the
 * overlay's button signals into session calls or log lines. The constructor wires both directions;
 * from then on onStateChanged does the work, comparing the previous state with the next. The flag
 * panelShown_ gates the updates: it turns true when a recording starts and false at delivery or
 * the end, and outside that span no update is sent. Overlay calls go out through send, which does
 * not wait for them.
 */
#include "features/transcription/ui/dictation_panel_presenter.h"

#include "core/utils/detach.h"

namespace orvane {

namespace {

const QString kListeningText = QStringLiteral("Listening... your words appear when you stop.");

// Tests against the two running statuses, so idle, done and error all count as over.
bool isOver(const TranscriptionState &state)
{
    return state.status != AppStatus::recording && state.status != AppStatus::processing;
}

} // namespace

DictationPanelPresenter::DictationPanelPresenter(std::shared_ptr<DictationOverlayService> overlay,
                                                 std::shared_ptr<TranscriptionNotifier> session,
                                                 std::shared_ptr<AppLogger> logger)
    : overlay_(std::move(overlay))
    , session_(std::move(session))
    , logger_(std::move(logger))
{
    session_->onStateChanged(this,
                             [this](const TranscriptionState &previous, const TranscriptionState &next) {
                                 onStateChanged(previous, next);
                             });
    // The click handler holds the session weakly and locks it only to make the call; if the
    // session is gone, the click does nothing.
    const std::weak_ptr<TranscriptionNotifier> weakSession = session_;
    connect(overlay_.get(), &DictationOverlayService::stopRequested, this, [this, weakSession] {
        if (const auto session = weakSession.lock())
            detach(session->stopRecording(), logger_, QStringLiteral("stop from the overlay"));
    });
    // The panel copies what it shows itself (the latest guess included); nothing is copied twice.
    connect(overlay_.get(), &DictationOverlayService::copyRequested, this,
            [this] { logger_->info(QStringLiteral("Text copied from overlay")); });
}

QString DictationPanelPresenter::recordingLine(DictationMode mode, const std::optional<QString> &appName)
{
    QString line = QStringLiteral("● ") + label(mode);
    if (appName)
        line += QStringLiteral("  (%1)").arg(*appName);
    return line;
}

QString DictationPanelPresenter::stepLine(ProcessingStep step)
{
    // The steps without a line return an empty string, which onStateChanged takes to mean that the
    // current status line stays.
    switch (step) {
    case ProcessingStep::recognising: return QStringLiteral("⏳ Processing...");
    case ProcessingStep::recognisingOffline: return QStringLiteral("⏳ Recognising offline...");
    case ProcessingStep::applyingCommand: return QStringLiteral("🎯 Applying command...");
    case ProcessingStep::cleaningUp: return QStringLiteral("✨ Cleaning up...");
    case ProcessingStep::commandApplied: return QStringLiteral("✅ Command applied");
    case ProcessingStep::cleanedUp: return QStringLiteral("✅ Cleaned up");
    case ProcessingStep::none:
    case ProcessingStep::delivering: break;
    }
    return {};
}

// A start needs both the phase and the status to enter recording in the same transition. The start
// and end branches return early, so the comparisons at the bottom run only in between.
void DictationPanelPresenter::onStateChanged(const TranscriptionState &previous,
                                             const TranscriptionState &next)
{
    // Each call is sent at once and in order over the channel; none is waited for, so the session never
    // waits on the panel.
    if (next.phase == DictationPhase::recording && previous.phase != DictationPhase::recording
        && next.status == AppStatus::recording && previous.status != AppStatus::recording) {
        panelShown_ = true;
        send(overlay_->show(), QStringLiteral("show the overlay"));
        send(overlay_->updateStatus(
                 recordingLine(next.activeDictationMode.value_or(DictationMode::aiEnhanced), next.appName)),
             QStringLiteral("show the overlay's status"));
        // No words come until the stop with such an engine: the panel says it hears the user instead.
        if (next.wordsAtStopOnly)
            send(overlay_->updateText(kListeningText), QStringLiteral("show that it is listening"));
        return;
    }
    // Ends here for states that arrive before a start or after the dismissal.
    if (!panelShown_)
        return;
    if (next.step == ProcessingStep::delivering || isOver(next)) {
        // Gone before the text is pasted into the application in front.
        panelShown_ = false;
        // With the flag already cleared, the panel is dismissed once: delivering followed by done
        // sends this only for the first.
        send(overlay_->dismiss(), QStringLiteral("dismiss the overlay"));
        return;
    }
    // Live text is held back while a word difference is present, so it does not replace the
    // difference.
    if (next.partialText != previous.partialText && next.diff.isEmpty())
        send(overlay_->updateText(next.partialText), QStringLiteral("show the live text"));
    if (next.step != previous.step && !stepLine(next.step).isEmpty())
        send(overlay_->updateStatus(stepLine(next.step)), QStringLiteral("show the overlay's status"));
    if (next.diff != previous.diff && !next.diff.isEmpty())
        send(overlay_->showDiff(next.diff), QStringLiteral("show the word difference"));
}

// The task is moved on because a QCoro task cannot be copied; the description tells detach which
// call it was.
void DictationPanelPresenter::send(QCoro::Task<> call, const QString &what)
{
    detach(std::move(call), logger_, what);
}

} // namespace orvane
