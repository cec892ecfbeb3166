#include "core/utils/iso_timestamp.h"

#include <QStringView>

#include <ctime>

namespace orvane {

namespace {

// The clock counts nanoseconds in 64 bits, which reaches from late 1677 to early 2262.
constexpr int kFirstRepresentableYear = 1678;
constexpr int kLastRepresentableYear = 2261;
constexpr int kMicrosecondDigits = 6;

// What a timestamp text says; `offsetSeconds` absent means local time.
struct IsoFields
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int micros = 0;
    std::optional<int> offsetSeconds{};
};

// Reads the text left to right. The grammar is ISO-8601's, as stored data writes it: year (4 to 6 digits,
// optional sign), month, day; then optionally "T" (or "t" or a space), hour, minute, second, a fraction
// after "." or ",", and a zone ("Z", or a sign, hours and optional minutes, optionally after one space).
// Separators may be left off as the basic format allows. Hand-written rather than a regular expression:
// a history of 500 records reads 500 of these on every load.
class IsoReader
{
public:
    explicit IsoReader(QStringView text)
        : text_(text)
    {
    }

    std::optional<IsoFields> read()
    {
        IsoFields fields;
        const qsizetype start = (peek(u'+') || peek(u'-')) ? 1 : 0;
        // Like a regular expression's greedy match: the longest year with which the rest still reads.
        for (int yearDigits = 6; yearDigits >= 4; --yearDigits) {
            pos_ = start;
            const auto year = digits(yearDigits);
            if (!year)
                continue;
            fields = IsoFields{};
            fields.year = start == 1 && text_.front() == u'-' ? -*year : *year;
            if (readAfterYear(fields))
                return fields;
        }
        return std::nullopt;
    }

private:
    bool peek(char16_t c) const { return pos_ < text_.size() && text_[pos_] == c; }
    bool take(char16_t c)
    {
        if (!peek(c))
            return false;
        ++pos_;
        return true;
    }
    bool atEnd() const { return pos_ == text_.size(); }
    bool digitAt(qsizetype at) const { return at < text_.size() && text_[at] >= u'0' && text_[at] <= u'9'; }

    // Exactly `count` ASCII digits as a number, or nothing (and the position unchanged).
    std::optional<int> digits(int count)
    {
        int value = 0;
        for (int i = 0; i < count; ++i) {
            if (!digitAt(pos_ + i))
                return std::nullopt;
            value = value * 10 + (text_[pos_ + i].unicode() - u'0');
        }
        pos_ += count;
        return value;
    }
    // Two digits after an optional separator.
    std::optional<int> pair(char16_t separator)
    {
        const qsizetype before = pos_;
        take(separator);
        const auto value = digits(2);
        if (!value)
            pos_ = before;
        return value;
    }

    bool readAfterYear(IsoFields &fields)
    {
        const auto month = pair(u'-');
        const auto day = month ? pair(u'-') : std::nullopt;
        if (!day)
            return false;
        fields.month = *month;
        fields.day = *day;
        if (atEnd())
            return true;
        if (!take(u'T') && !take(u't') && !take(u' '))
            return false;
        const auto hour = digits(2);
        if (!hour)
            return false;
        fields.hour = *hour;
        if (const auto minute = pair(u':')) {
            fields.minute = *minute;
            if (const auto second = pair(u':')) {
                fields.second = *second;
                if (take(u'.') || take(u',')) {
                    if (!readFraction(fields))
                        return false;
                }
            }
        }
        return readZone(fields) && atEnd();
    }

    // Any number of digits; the first six count.
    bool readFraction(IsoFields &fields)
    {
        int count = 0;
        for (; digitAt(pos_); ++pos_, ++count) {
            if (count < kMicrosecondDigits)
                fields.micros = fields.micros * 10 + (text_[pos_].unicode() - u'0');
        }
        for (int padding = count; padding < kMicrosecondDigits; ++padding)
            fields.micros *= 10;
        return count > 0;
    }

    bool readZone(IsoFields &fields)
    {
        if (atEnd())
            return true;
        take(u' ');
        if (take(u'Z') || take(u'z')) {
            fields.offsetSeconds = 0;
            return true;
        }
        const bool east = take(u'+');
        if (!east && !take(u'-'))
            return false;
        const auto hours = digits(2);
        if (!hours)
            return false;
        const int minutes = pair(u':').value_or(0);
        if (*hours > 23 || minutes > 59)
            return false;
        fields.offsetSeconds = (east ? 1 : -1) * (*hours * 3600 + minutes * 60);
        return true;
    }

    QStringView text_;
    qsizetype pos_ = 0;
};

// Seconds east of UTC that local time is at `time`.
long localOffsetAt(std::time_t time)
{
    std::tm local{};
    localtime_r(&time, &local);
    return local.tm_gmtoff;
}

// The instant at which local clocks show `wall` (given as if it were UTC). Where summer time makes a
// local time happen twice, or not at all, one of the nearby instants is taken.
std::time_t fromLocalWallTime(std::time_t wall)
{
    const long firstGuess = localOffsetAt(wall);
    const long offset = localOffsetAt(wall - firstGuess);
    return wall - offset;
}

} // namespace

namespace {

// The shared body of the two formatters: `toFields` breaks whole seconds into calendar fields.
QString formatIsoTimestamp(std::chrono::system_clock::time_point time,
                           std::tm *(*toFields)(const std::time_t *, std::tm *))
{
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<microseconds>(time.time_since_epoch());
    auto seconds = duration_cast<std::chrono::seconds>(sinceEpoch);
    auto micros = (sinceEpoch - seconds).count();
    if (micros < 0) { // times before the epoch: borrow one second so the fraction stays positive
        micros += 1'000'000;
        seconds -= std::chrono::seconds(1);
    }
    const std::time_t whole = seconds.count();
    std::tm fields{};
    toFields(&whole, &fields);

    QString text = QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d.%03d", fields.tm_year + 1900,
                                     fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min,
                                     fields.tm_sec, static_cast<int>(micros / 1000));
    if (const auto extraMicros = micros % 1000; extraMicros != 0)
        text += QString::asprintf("%03d", static_cast<int>(extraMicros));
    return text;
}

} // namespace

QString formatLocalIsoTimestamp(std::chrono::system_clock::time_point time)
{
    return formatIsoTimestamp(time, &localtime_r);
}

QString formatUtcIsoTimestamp(std::chrono::system_clock::time_point time)
{
    return formatIsoTimestamp(time, &gmtime_r) + QLatin1Char('Z');
}

std::optional<std::chrono::system_clock::time_point> parseIsoTimestamp(const QString &text)
{
    using namespace std::chrono;
    const std::optional<IsoFields> fields = IsoReader(text).read();
    if (!fields || fields->year < kFirstRepresentableYear || fields->year > kLastRepresentableYear
        || fields->hour > 23 || fields->minute > 59 || fields->second > 59)
        return std::nullopt;
    const year_month_day date{year(fields->year), month(static_cast<unsigned>(fields->month)),
                              day(static_cast<unsigned>(fields->day))};
    if (!date.ok())
        return std::nullopt;

    const std::time_t wall = sys_days(date).time_since_epoch().count() * 86400 + fields->hour * 3600
        + fields->minute * 60 + fields->second;
    const std::time_t seconds
        = fields->offsetSeconds ? wall - *fields->offsetSeconds : fromLocalWallTime(wall);
    return system_clock::from_time_t(seconds) + microseconds(fields->micros);
}

} // namespace orvane
