#pragma once

#include "core/utils/clock.h"

#include <QString>

namespace orvane {

// A trigger phrase and the text that replaces it when the phrase is dictated.
struct Snippet
{
    QString id; // creation time in milliseconds since the epoch, in decimal
    QString trigger;
    QString content;
    Clock::WallTime createdAt{};

    Snippet copyWith(QString newContent, QString newTrigger) const
    {
        return {id, std::move(newTrigger), std::move(newContent), createdAt};
    }

    friend bool operator==(const Snippet &, const Snippet &) = default;
};

} // namespace orvane
