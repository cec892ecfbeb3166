#pragma once

#include "core/models/app_status.h"
#include "core/models/dictation_mode.h"

#include <QString>

#include <optional>

namespace orvane {

// Where the dictation session is and what its last dictation produced; watched by the main window, the
// floating bar and the tray.
struct TranscriptionState
{
    AppStatus status = AppStatus::idle;
    // The words recognised so far in the current dictation, as shown live.
    QString partialText{};
    // What the last dictation delivered (pasted or saved); the next dictation's voice-command target.
    QString finalText{};
    // The text before the language model rewrote it, or the command's target after a voice command.
    QString rawText{};
    // The user-facing message of the last failure.
    std::optional<QString> error{};
    bool wasPasted = false;
    bool savedAsNote = false;
    // finalText differs from rawText.
    bool wasAiCleaned = false;
    std::optional<DictationMode> activeDictationMode{};

    struct Changes
    {
        std::optional<AppStatus> status{};
        std::optional<QString> partialText{};
        std::optional<QString> finalText{};
        std::optional<QString> rawText{};
        // Unlike every other field, an error not given is cleared: any change that does not report a
        // failure takes the previous one off the screen.
        std::optional<QString> error{};
        std::optional<bool> wasPasted{};
        std::optional<bool> savedAsNote{};
        std::optional<bool> wasAiCleaned{};
        std::optional<DictationMode> activeDictationMode{};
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
        };
    }

    friend bool operator==(const TranscriptionState &, const TranscriptionState &) = default;
};

} // namespace orvane
