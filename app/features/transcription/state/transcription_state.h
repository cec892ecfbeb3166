#pragma once

#include "core/models/app_status.h"
#include "core/models/dictation_mode.h"
#include "core/utils/diff_segment.h"
#include "features/transcription/state/dictation_phase.h"
#include "features/transcription/state/transcription_error.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane {

// Everything a view shows of the dictation session: where it is, the words as they come, what is being
// done with them, the difference while it is shown, and how the last dictation ended. Watched by the
// main window, the floating bar, the tray and the floating panel; none of them keeps a state of its own.
struct TranscriptionState
{
    AppStatus status = AppStatus::idle;
    // The words recognised so far in the current dictation, as shown live (the latest guess included).
    QString partialText{};
    // What the last dictation delivered (pasted or saved); the next dictation's voice-command target.
    QString finalText{};
    // The text before the language model rewrote it, or the command's target after a voice command.
    QString rawText{};
    // Why the last dictation failed, and the words to show for it.
    std::optional<TranscriptionError> error{};
    bool wasPasted = false;
    bool savedAsNote = false;
    // finalText differs from rawText.
    bool wasAiCleaned = false;
    std::optional<DictationMode> activeDictationMode{};
    DictationPhase phase = DictationPhase::idle;
    ProcessingStep step = ProcessingStep::none;
    // The word difference while the panel shows it; empty otherwise.
    QList<DiffSegment> diff{};
    // The application that was in front when the dictation began, when known.
    std::optional<QString> appName{};
    // The recognition service failed and the delivered text was recognised on this machine instead.
    bool recognisedOffline = false;
    // The engine of the current dictation shows its words only at the stop (a speech server that takes
    // whole recordings): while recording, views say that it is listening instead of showing words.
    bool wordsAtStopOnly = false;

    struct Changes
    {
        std::optional<AppStatus> status{};
        std::optional<QString> partialText{};
        std::optional<QString> finalText{};
        std::optional<QString> rawText{};
        // Unlike every other field, an error not given is cleared: any change that does not report a
        // failure takes the previous one off the screen.
        std::optional<TranscriptionError> error{};
        std::optional<bool> wasPasted{};
        std::optional<bool> savedAsNote{};
        std::optional<bool> wasAiCleaned{};
        std::optional<DictationMode> activeDictationMode{};
        std::optional<DictationPhase> phase{};
        std::optional<ProcessingStep> step{};
        std::optional<QList<DiffSegment>> diff{};
        // Set (to the name, or to absent) only when `setAppName` is true.
        std::optional<QString> appName{};
        bool setAppName = false;
        std::optional<bool> recognisedOffline{};
        std::optional<bool> wordsAtStopOnly{};
    };

    TranscriptionState copyWith(const Changes &changes) const
    {
        return {
            changes.status.value_or(status),
            changes.partialText.value_or(partialText),
            changes.finalText.value_or(finalText),
            changes.rawText.value_or(rawText),
            changes.error,
            changes.wasPasted.value_or(wasPasted),
            changes.savedAsNote.value_or(savedAsNote),
            changes.wasAiCleaned.value_or(wasAiCleaned),
            changes.activeDictationMode ? changes.activeDictationMode : activeDictationMode,
            changes.phase.value_or(phase),
            changes.step.value_or(step),
            changes.diff.value_or(diff),
            changes.setAppName ? changes.appName : appName,
            changes.recognisedOffline.value_or(recognisedOffline),
            changes.wordsAtStopOnly.value_or(wordsAtStopOnly),
        };
    }

    friend bool operator==(const TranscriptionState &, const TranscriptionState &) = default;
};

} // namespace orvane
