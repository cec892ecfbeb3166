/*
 * Checks reading ISO timestamps into instants and writing instants back as local time. Expected
 * instants are built from UTC calendar fields, so they do not depend on the zone of the process,
 * while texts without an offset are read in the zone that TZ names. The fixture therefore sets TZ
 * before each test and puts the former value back afterwards; a test may switch zones in between,
 * as the summer time test does.
 */
#include "core/utils/iso_timestamp.h"

#include "core/utils/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace orvane {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

system_clock::time_point utc(int year, int month, int day, int hour, int minute, int second)
{
    return toWallTime(QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC));
}

// Runs the test in a known zone, five and a half hours east of UTC, without summer time.
class IsoTimestampTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Copied into a string before useZone calls setenv, because the pointer from getenv may
        // not outlive a change of the variable. When TZ was unset, the optional stays empty and
        // TearDown unsets it again.
        if (const char *zone = std::getenv("TZ"))
            previousZone_ = zone;
        // POSIX counts offsets west of UTC as positive, so -5:30 lies ahead of UTC.
        useZone("IST-5:30");
    }
    static void useZone(const char *zone)
    {
        setenv("TZ", zone, 1);
        tzset();
    }
    void TearDown() override
    {
        if (previousZone_)
            setenv("TZ", previousZone_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> previousZone_;
};

TEST_F(IsoTimestampTest, ReadsBackWhatItWrites)
{
    for (const char *text :
         {"2025-03-07T09:05:30.250", "2025-03-07T09:05:30.250125", "2025-03-07T09:05:30.000",
          "2024-02-29T23:59:59.999999", "1970-01-01T05:30:00.000", "1969-12-31T23:59:59.500"}) {
        SCOPED_TRACE(text);
        const auto parsed = parseIsoTimestamp(QString::fromLatin1(text));
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(formatLocalIsoTimestamp(*parsed), QString::fromLatin1(text));
    }
    const auto instant = utc(2025, 3, 7, 3, 35, 30) + 250125us;
    EXPECT_EQ(parseIsoTimestamp(formatLocalIsoTimestamp(instant)), instant);
}

TEST_F(IsoTimestampTest, ReadsTheOtherFormsStoredDataMayHold)
{
    const auto local0905 = utc(2025, 3, 7, 3, 35, 0); // 09:05 here
    const struct
    {
        const char *text;
        // A date alone means local midnight: 00:00 on 7 March less 5:30 is 18:30 UTC on the 6th.
        // An explicit offset replaces the local zone, so 09:05+01:30 is 07:35 UTC. Digits past the
        // sixth are cut, not rounded: .1234567 gives 123456 microseconds.
        system_clock::time_point expected;
    } cases[] = {
        {"2025-03-07", utc(2025, 3, 6, 18, 30, 0)},
        {"2025-03-07T09:05", local0905},
        {"2025-03-07 09:05:00", local0905},
        {"2025-03-07T09", local0905 - 5min},
        {"20250307T090500", local0905},
        {"2025-03-07T09:05:00.5", local0905 + 500ms},
        {"2025-03-07T09:05:00,25", local0905 + 250ms},
        {"2025-03-07T09:05:00.1234567", local0905 + 123456us},
        {"2025-03-07T09:05:00Z", utc(2025, 3, 7, 9, 5, 0)},
        {"2025-03-07T09:05:00.250z", utc(2025, 3, 7, 9, 5, 0) + 250ms},
        {"2025-03-07T09:05:00+01:30", utc(2025, 3, 7, 7, 35, 0)},
        {"2025-03-07T09:05:00 -0130", utc(2025, 3, 7, 10, 35, 0)},
        {"2025-03-07T09:05:00+01", utc(2025, 3, 7, 8, 5, 0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseIsoTimestamp(QString::fromLatin1(c.text)), c.expected);
    }
}

TEST_F(IsoTimestampTest, LocalTimesFollowSummerTime)
{
    useZone("CET-1CEST,M3.5.0,M10.5.0/3"); // Central Europe: +1, and +2 from late March to late October
    EXPECT_EQ(parseIsoTimestamp("2025-01-15T12:00:00.000"), utc(2025, 1, 15, 11, 0, 0));
    EXPECT_EQ(parseIsoTimestamp("2025-07-15T12:00:00.000"), utc(2025, 7, 15, 10, 0, 0));
    // This line and the next are one second apart as instants: the clock jumps from 01:59:59 at +1
    // to 03:00:00 at +2, which is 01:00:00 UTC.
    EXPECT_EQ(parseIsoTimestamp("2025-03-30T01:59:59.000"), utc(2025, 3, 30, 0, 59, 59));
    EXPECT_EQ(parseIsoTimestamp("2025-03-30T03:00:00.000"), utc(2025, 3, 30, 1, 0, 0));
    // Every local time outside the hour that autumn's change repeats reads back as the instant it came from.
    for (const auto instant : {utc(2025, 3, 30, 0, 59, 59), utc(2025, 3, 30, 1, 0, 0),
                               utc(2025, 10, 25, 23, 59, 0), utc(2025, 10, 26, 2, 30, 0)})
        EXPECT_EQ(parseIsoTimestamp(formatLocalIsoTimestamp(instant)), instant);
}

TEST_F(IsoTimestampTest, RefusesTextsThatAreNotADateAndTime)
{
    // 29 February is refused here because 2025 is no leap year; the round-trip test accepts it for
    // 2024.
    for (const char *text : {"", "yesterday", "2025-03-07T", "2025-3-7", " 2025-03-07", "2025-03-07T09:05 ",
                             "2025-02-29", "2025-13-01", "2025-00-10", "2025-03-32", "2025-03-07T24:00",
                             "2025-03-07T12:60", "2025-03-07T12:00:60", "2025-03-07T12:00:00+24:00",
                             "2025-03-07T12:00:00.", "1600-01-01", "2300-01-01", "+123456-01-01"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parseIsoTimestamp(QString::fromUtf8(text)), std::nullopt);
    }
    EXPECT_EQ(parseIsoTimestamp(QStringLiteral("２０２５-03-07")), std::nullopt) << "only ASCII digits";
}

} // namespace
} // namespace orvane
