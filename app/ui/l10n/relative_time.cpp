#include "ui/l10n/relative_time.h"

#include "ui/l10n/app_localizations.h"

#include <QRegularExpression>

namespace orvane {

namespace {

constexpr qint64 kMinute = 60;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = 24 * kHour;
constexpr qint64 kWeek = 7 * kDay;

// The locale's short date with a four-digit year: the short formats of most locales abbreviate the
// year to two digits ("M/d/yy"), which reads as a day or month in an old date.
QString numericDate(const QDate &date, const QLocale &locale)
{
    static const QRegularExpression shortYear(QStringLiteral("(?<!y)yy(?!y)"));
    QString format = locale.dateFormat(QLocale::ShortFormat);
    format.replace(shortYear, QStringLiteral("yyyy"));
    return locale.toString(date, format);
}

} // namespace

QString relativeTime(const QDateTime &then, const QDateTime &now, const QLocale &locale)
{
    const qint64 seconds = then.secsTo(now);
    const AppLocalizations &texts = AppLocalizations::of();
    if (seconds < kMinute)
        return texts.text(AppText::justNow);
    if (seconds < kHour)
        return texts.minutesAgo(static_cast<int>(seconds / kMinute));
    if (seconds < kDay)
        return texts.hoursAgo(static_cast<int>(seconds / kHour));
    if (seconds < kWeek)
        return texts.daysAgo(static_cast<int>(seconds / kDay));
    return numericDate(then.date(), locale);
}

} // namespace orvane
