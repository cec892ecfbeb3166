#pragma once

#include "core/logging/app_logger.h"
#include "features/transcription/state/transcription_notifier.h"
#include "services/overlay/dictation_overlay_service.h"

#include <QObject>

#include <memory>

namespace orvane {

// Keeps the runner's floating panel a view of the dictation state: it watches the session's state and
// sends the panel only what changed (shown for a new recording, the live words, a line for each
// processing step, the word difference, dismissed when the dictation is over), and hands the panel's
// Stop button to the session.
class DictationPanelPresenter final : public QObject
{
    Q_OBJECT

public:
    DictationPanelPresenter(std::shared_ptr<DictationOverlayService> overlay,
                            std::shared_ptr<TranscriptionNotifier> session,
                            std::shared_ptr<AppLogger> logger);

    // The panel's status line for a recording: the mode with a leading dot, and the application's name
    // when it is known ("● AI Enhanced  (Mail)").
    static QString recordingLine(DictationMode mode, const std::optional<QString> &appName);
    // The panel's status line for `step`; empty for a step the panel does not announce.
    static QString stepLine(ProcessingStep step);

private:
    void onStateChanged(const TranscriptionState &previous, const TranscriptionState &next);
    void send(QCoro::Task<> call, const QString &what);

    std::shared_ptr<DictationOverlayService> overlay_;
    std::shared_ptr<TranscriptionNotifier> session_;
    std::shared_ptr<AppLogger> logger_;
    // The panel has been shown for the current dictation and not yet dismissed.
    bool panelShown_ = false;
};

} // namespace orvane
