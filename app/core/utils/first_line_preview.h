#pragma once

#include <QString>

namespace orvane {

// The first line of `text` (up to the first line feed), trimmed; when longer than `maxUnits` UTF-16
// units, its first `maxUnits` (one fewer rather than half a surrogate pair) followed by "...". How lists
// of history records and notes show an entry in one line.
QString firstLinePreview(const QString &text, qsizetype maxUnits);

} // namespace orvane
