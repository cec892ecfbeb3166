#pragma once

#include <QString>

namespace orvane {

// The first `maxUnits` UTF-16 units of `text`, one fewer when the cut would split a surrogate pair
// (an emoji or another character outside the Basic Multilingual Plane is never cut in half).
QString cutToUtf16Length(const QString &text, qsizetype maxUnits);

} // namespace orvane
