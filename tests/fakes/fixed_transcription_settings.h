#pragma once

#include "features/transcription/state/transcription_settings.h"

namespace orvane::fakes {

// Settings that never change, for a session built by hand rather than through the container: English,
// the default switches, no instructions, vocabulary, snippets or chosen microphone.
inline TranscriptionSettings fixedTranscriptionSettings()
{
    return {
        .language = [] { return QStringLiteral("en"); },
        .aiToggles = [] { return kDefaultAiToggles; },
        .customInstructions = [] { return QString(); },
        .customVocabulary = [] { return QStringList(); },
        .snippets = [] { return QList<Snippet>(); },
        .microphoneId = [] { return std::optional<QString>(); },
    };
}

} // namespace orvane::fakes
