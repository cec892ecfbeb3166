#pragma once

#include "core/utils/clock.h"

#include <QString>

#include <optional>

namespace orvane {

// A free-text document that dictation can fill.
struct Note
{
    // Longest display title, in UTF-16 units, before "..." is added.
    static constexpr qsizetype kDisplayTitleLength = 50;

    // Creation time in milliseconds, "_" and the notes store's creation counter.
    QString id{};
    // Only ever read from stored data; nothing in the app sets it.
    std::optional<QString> title{};
    QString content{};
    Clock::WallTime createdAt{};
    // When the content last changed.
    std::optional<Clock::WallTime> updatedAt{};

    Note copyWith(QString newContent, std::optional<Clock::WallTime> newUpdatedAt) const
    {
        return {id, title, std::move(newContent), createdAt, newUpdatedAt};
    }

    // The title when there is one; else the content's first line, trimmed and cut to 50 units plus "...";
    // empty for an empty note.
    QString displayTitle() const;

    friend bool operator==(const Note &, const Note &) = default;
};

} // namespace orvane
