#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace orvane {

// How long ago `then` was, as lists of dated items show it: "Just now" under a minute, whole minutes,
// hours or days ("5m ago", "3h ago", "6d ago") under a week, and from a week on the date in the locale's
// short numeric form with the full year (3/7/2025 in US English). A time after `now` (a clock that was
// set back) reads "Just now".
QString relativeTime(const QDateTime &then, const QDateTime &now, const QLocale &locale = QLocale());

} // namespace orvane
