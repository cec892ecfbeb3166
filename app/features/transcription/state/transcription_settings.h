#pragma once

#include "core/models/ai_toggles.h"
#include "core/models/snippet.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvane {

// The settings a dictation reads, each fetched at the moment of use so that a change made in the settings
// window applies to the next dictation without rebuilding the session.
struct TranscriptionSettings
{
    std::function<QString()> language{};
    std::function<AiToggles()> aiToggles{};
    std::function<QString()> customInstructions{};
    std::function<QStringList()> customVocabulary{};
    std::function<QList<Snippet>()> snippets{};
    // Absent: the system's default input.
    std::function<std::optional<QString>()> microphoneId{};
    // Whether a rewritten text's word difference is held in the panel before the paste; when off it is
    // pasted at once and the difference stays for the main window's result card. Unset reads as on.
    std::function<bool()> showChangesBeforePasting{};
};

} // namespace orvane
