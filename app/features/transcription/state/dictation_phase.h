#pragma once

namespace orvane {

// Where the session's one dictation is in its life. Unlike the status, which the tray and the hotkeys
// read, the phase also tells the steps the user does not see apart: a start still being set up, and a
// dictation that one path (stop or failure) has taken over to end it, so the other keeps out.
enum class DictationPhase {
    idle,
    starting,
    recording,
    ending,
    done,
    failed,
};

// What the session is doing with a stopped dictation's words; the panel shows each step as a line.
enum class ProcessingStep {
    none,
    // Waiting for the last words from the recognition service.
    recognising,
    // The recognition service failed; the recorded audio is being recognised on this machine.
    recognisingOffline,
    applyingCommand,
    cleaningUp,
    // The command's result is shown (with its word difference when the text changed).
    commandApplied,
    // The cleaned-up text is shown with its word difference.
    cleanedUp,
    // The text is on its way into the application in front or a note.
    delivering,
};

} // namespace orvane
