#pragma once

#include "core/utils/clock.h"

#include <QString>

#include <optional>

namespace orvane {

// One finished dictation in the history.
struct TranscriptionRecord
{
    // The stored mode tags.
    static inline const QString kModeRaw = QStringLiteral("raw");
    static inline const QString kModeAiEnhanced = QStringLiteral("ai_enhanced");
    static inline const QString kModeQuickNote = QStringLiteral("quick_note");
    // Longest preview, in UTF-16 units, before "..." is added.
    static constexpr qsizetype kPreviewLength = 80;

    QString id{};
    // The dictated text after snippet expansion, or for a voice command the text it was applied to.
    QString rawText{};
    // Present only when cleanup or a command changed the text.
    std::optional<QString> polishedText{};
    // The switches in force as a JSON object's text; present only together with polishedText.
    std::optional<QString> togglesUsed{};
    QString mode = kModeRaw;
    // The application that was in front when dictation started.
    std::optional<QString> appContext{};
    int wordCount = 0;
    Clock::WallTime createdAt{};

    bool isAiEnhanced() const { return mode == kModeAiEnhanced && polishedText.has_value(); }
    // The first line of the final text, trimmed, cut to 80 units plus "..." (never inside a surrogate pair).
    QString preview() const;

    friend bool operator==(const TranscriptionRecord &, const TranscriptionRecord &) = default;
};

} // namespace orvane
