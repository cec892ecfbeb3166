#pragma once

#include "core/models/dictation_mode.h"

#include <QString>

namespace orvane {

// What one start of the program asks for, its own or one a later start handed to the running instance.
struct CommandLineRequest
{
    enum class Action {
        // No command: show and raise the window (unless started hidden).
        show,
        // The hotkey's tap: start a dictation when idle, stop the one recording.
        toggle,
        start,
        stop,
        // Print the text recognised in a WAV file; needs no window and no running instance.
        transcribe,
    };

    Action action = Action::show;
    DictationMode mode = DictationMode::aiEnhanced;
    QString file{};
    bool hidden = false;

    friend bool operator==(const CommandLineRequest &, const CommandLineRequest &) = default;
};

} // namespace orvane
