#pragma once

#include <QString>

namespace orvane {

// Whether a run of words is common to both versions of a text, only in the new one, or only in the old.
enum class DiffType { unchanged, added, removed };

// The value name, which is also the text form sent to the overlay ("unchanged", "added", "removed").
QString name(DiffType type);

// One run of words of a word difference, the words separated by single spaces.
struct DiffSegment
{
    QString text;
    DiffType type = DiffType::unchanged;

    friend bool operator==(const DiffSegment &, const DiffSegment &) = default;
};

} // namespace orvane
