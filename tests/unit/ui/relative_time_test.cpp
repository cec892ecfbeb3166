/*
 * Checks the wording of an age at each point where its unit changes, then the date format used for
 * older times. Both tests pass a fixed current time and an explicit locale, so results depend on
 * neither the clock nor the system settings.
 */
#include "ui/l10n/relative_time.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

struct AgeCase
{
    const char *what;
    qint64 secondsAgo;
    QString expected;
};

class RelativeTime : public testing::TestWithParam<AgeCase>
{
};

TEST_P(RelativeTime, ReadsAsTheListsShowIt)
{
    const QDateTime now(QDate(2025, 3, 14), QTime(9, 5));
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // The age is subtracted from now, so a negative one gives a future time: -300 seconds lands at
    // 9:10.
    EXPECT_EQ(relativeTime(now.addSecs(-GetParam().secondsAgo), now, us), GetParam().expected);
}

constexpr qint64 kMinute = 60;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = 24 * kHour;

// Cases sit on both sides of each limit and show that units round down: 3599 seconds is 59 whole
// minutes, 3600 is 1h. From seven days on, a date replaces the age; 372 days back crosses into
// 2024.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, RelativeTime,
    testing::Values(AgeCase{"now", 0, QStringLiteral("Just now")},
                    AgeCase{"a clock set back", -5 * kMinute, QStringLiteral("Just now")},
                    AgeCase{"just under a minute", kMinute - 1, QStringLiteral("Just now")},
                    AgeCase{"a minute", kMinute, QStringLiteral("1m ago")},
                    AgeCase{"just under an hour", kHour - 1, QStringLiteral("59m ago")},
                    AgeCase{"an hour", kHour, QStringLiteral("1h ago")},
                    AgeCase{"just under a day", kDay - 1, QStringLiteral("23h ago")},
                    AgeCase{"a day", kDay, QStringLiteral("1d ago")},
                    AgeCase{"just under a week", 7 * kDay - 1, QStringLiteral("6d ago")},
                    AgeCase{"a week", 7 * kDay, QStringLiteral("3/7/2025")},
                    AgeCase{"a year before", 372 * kDay, QStringLiteral("3/7/2024")}),
    [](const testing::TestParamInfo<AgeCase> &info) {
        // Test names may hold only letters, digits and underscores, so "a minute" becomes
        // "a_minute". Two labels differing only in punctuation would clash.
        std::string name = info.param.what;
        for (char &c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(RelativeTimeDate, KeepsTheFullYearInALocaleThatWritesTheDayFirst)
{
    const QDateTime now(QDate(2025, 3, 14), QTime(9, 5));
    // Thirty days before 14 March 2025 is 12 February, as that month has 28 days.
    const QString date = relativeTime(now.addDays(-30), now, QLocale(QLocale::German, QLocale::Germany));
    EXPECT_TRUE(date.startsWith(QStringLiteral("12.02."))) << date.toStdString();
    EXPECT_TRUE(date.endsWith(QStringLiteral("2025"))) << date.toStdString();
}

} // namespace
} // namespace orvane
