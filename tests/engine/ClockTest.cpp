/*
 * Checks the calendar types and the process-wide game clock in three layers. Pure date and span
 * arithmetic comes first and depends on nothing outside the test. Zone conversions follow, which
 * read the TZ environment variable and so run under a guard that puts it back. The clock tests
 * come last: they share one global clock, which the fixture resets after each test, and step
 * through its two modes, following the system until it is set or moved, then advancing only by
 * explicit calls.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>

#include "engine/Clock.h"

using eng::DateTime;
using eng::TimeSpan;
namespace Clock = eng::Clock;

namespace eng {
// Found by argument-dependent lookup, so it has to live in the namespace of DateTime. With seven
// fraction digits, a failure message shows even a difference of one tick.
void PrintTo(const DateTime& d, std::ostream* os) { *os << d.Format("yyyy-MM-dd HH:mm:ss.fffffff"); }
void PrintTo(const TimeSpan& t, std::ostream* os) { *os << t.ToString(); }
}  // namespace eng

namespace {
// Runs a test in a fixed time zone and restores the machine's afterwards.
class ZoneGuard {
public:
    // The old value is copied into a string before setenv, because the pointer from getenv may no
    // longer be valid once the environment changes.
    explicit ZoneGuard(const char* tz) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", tz, 1);
        // Makes the C library reread TZ; conversions such as localtime_r are not required to do so
        // themselves.
        tzset();
    }
    // Runs at the end of the enclosing scope, so a test can use several zones in turn by giving
    // each its own block.
    ~ZoneGuard() {
        if (old_) setenv("TZ", old_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set at all, which is restored by removing the variable rather than by
    // setting it to an empty value.
    std::optional<std::string> old_;
};

// The clock is global, so a test that sets it would otherwise leave a manual clock for the next
// one. TearDown runs after the test body, and so after a ZoneGuard declared there has restored the
// zone.
struct ClockFixture : ::testing::Test {
    void TearDown() override { Clock::Reset(); }
};
}  // namespace

TEST(DateTime, TicksMatchTheDotNetLayout) {
    // Ticks count from 0001-01-01 at ten million per second. For 1998-01-01 that is 729389 whole
    // days of 864000000000 ticks, which gives 630192096000000000. Each row is checked in both
    // directions.
    struct Case {
        DateTime dt;
        int64_t ticks;
    } cases[] = {
        {DateTime(1, 1, 1), 0},
        {DateTime(1970, 1, 1), DateTime::UnixEpochTicks},
        {DateTime(1998, 1, 1), 630192096000000000},
        {DateTime(2024, 3, 5, 7, 8, 9), 638452192890000000},
        {DateTime(9999, 12, 31, 23, 59, 59), 3155378975990000000},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.dt.Ticks(), c.ticks) << c.dt.ToString();
        EXPECT_EQ(DateTime::FromTicks(c.ticks), c.dt);
    }
    // Tick counts outside the calendar are clamped to its nearest end.
    EXPECT_EQ(DateTime::FromTicks(-5).Ticks(), 0);
    EXPECT_EQ(DateTime::FromTicks(INT64_MAX).Ticks(), DateTime::MaxTicks);
}

TEST(DateTime, FieldsRoundTripThroughTicks) {
    // The last two columns are the day of the week, with 0 for Sunday, and the day of the year,
    // starting at 1. For 2024-03-05 the latter is 31 + 29 + 5 = 65.
    struct Case {
        int y, mo, d, h, mi, s, ms, dow, doy;
    } cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 1, 1},            // a Monday
        {1970, 1, 1, 0, 0, 0, 0, 4, 1},         // Thursday
        {2000, 1, 1, 12, 0, 0, 0, 6, 1},        // Saturday
        {2000, 2, 29, 23, 59, 59, 999, 2, 60},  // leap day, Tuesday
        {2023, 12, 31, 1, 2, 3, 4, 0, 365},     // Sunday
        {2024, 3, 5, 7, 8, 9, 0, 2, 65},
        {2024, 12, 31, 0, 0, 0, 0, 2, 366},
        {9999, 12, 31, 23, 59, 59, 999, 5, 365},
    };
    for (auto& c : cases) {
        // Going through the tick count means that the getters are tested on a value built from
        // ticks alone, not straight from the given fields.
        DateTime dt = DateTime::FromTicks(DateTime(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms).Ticks());
        SCOPED_TRACE(dt.ToString());
        EXPECT_EQ(dt.Year(), c.y);
        EXPECT_EQ(dt.Month(), c.mo);
        EXPECT_EQ(dt.Day(), c.d);
        EXPECT_EQ(dt.Hour(), c.h);
        EXPECT_EQ(dt.Minute(), c.mi);
        EXPECT_EQ(dt.Second(), c.s);
        EXPECT_EQ(dt.Millisecond(), c.ms);
        EXPECT_EQ(dt.DayOfWeek(), c.dow);
        EXPECT_EQ(dt.DayOfYear(), c.doy);
        EXPECT_EQ(dt.Date(), DateTime(c.y, c.mo, c.d));
    }
}

TEST(DateTime, EveryDayOfTheCalendarRoundTrips) {
    // Integer division gives the index of the last day, counted from 0, so the loop below includes
    // it.
    const int64_t lastDay = DateTime::MaxTicks / TimeSpan::TicksPerDay;
    int prevDow = 0, prevDoy = 0;  // the day before 0001-01-01 would be a Sunday, day 0 of no year
    for (int64_t day = 0; day <= lastDay; ++day) {
        DateTime dt = DateTime::FromTicks(day * TimeSpan::TicksPerDay);
        int y = dt.Year(), m = dt.Month(), d = dt.Day();
        // ASSERT rather than EXPECT: one wrong day would tend to upset those after it, and the
        // loop covers more than three and a half million days.
        ASSERT_EQ(DateTime(y, m, d).Ticks(), dt.Ticks()) << y << "-" << m << "-" << d;
        ASSERT_EQ(dt.DayOfWeek(), (prevDow + 1) % 7);
        // The day count restarts at 1 on January 1 and otherwise grows by one, so a skipped or
        // repeated date shows up against the day before.
        ASSERT_EQ(dt.DayOfYear(), m == 1 && d == 1 ? 1 : prevDoy + 1);
        prevDow = dt.DayOfWeek();
        prevDoy = dt.DayOfYear();
    }
    EXPECT_EQ(prevDoy, 365);  // 9999 is not a leap year
}

TEST(DateTime, CalendarRules) {
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_TRUE(DateTime::IsLeapYear(2024));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_FALSE(DateTime::IsLeapYear(2023));
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 4), 30);
    EXPECT_EQ(DateTime::DaysInMonth(2023, 12), 31);
    // A month outside 1 to 12 has no days, and asking for it is not an error.
    EXPECT_EQ(DateTime::DaysInMonth(2023, 13), 0);
    EXPECT_FALSE(DateTime::IsValid(2023, 2, 29));
    EXPECT_FALSE(DateTime::IsValid(2024, 1, 1, 24));
    EXPECT_FALSE(DateTime::IsValid(0, 1, 1));
    // Bad fields are clamped, not undefined.
    EXPECT_EQ(DateTime(2023, 2, 31), DateTime(2023, 2, 28));
    // Each field is clamped by itself, without carrying: month 14 becomes 12 and hour 30 becomes
    // 23. TimeSpan differs here, as its oversized fields carry.
    EXPECT_EQ(DateTime(2023, 14, 1, 30), DateTime(2023, 12, 1, 23));
}

TEST(DateTime, Arithmetic) {
    DateTime d(2024, 2, 28, 22, 30);
    EXPECT_EQ(d.AddHours(2), DateTime(2024, 2, 29, 0, 30));
    EXPECT_EQ(d.AddDays(2), DateTime(2024, 3, 1, 22, 30));
    // 30 minutes and 22 hours back from 22:30 lands exactly on midnight.
    EXPECT_EQ(d.AddMinutes(-30 - 22 * 60), DateTime(2024, 2, 28));
    EXPECT_EQ(DateTime(2023, 12, 31, 23, 59, 59).AddSeconds(1), DateTime(2024, 1, 1));
    EXPECT_EQ(d.AddSeconds(0.25).Millisecond(), 250);
    // Month and year steps keep the day where they can and otherwise take the last day of the
    // target month. January 31 plus one month gives February 29 in 2024, and the time of day
    // stays.
    EXPECT_EQ(DateTime(2024, 1, 31, 8).AddMonths(1), DateTime(2024, 2, 29, 8));
    EXPECT_EQ(DateTime(2024, 3, 31).AddMonths(-13), DateTime(2023, 2, 28));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));

    TimeSpan span = DateTime(2024, 3, 2, 1, 2, 3) - DateTime(2024, 2, 28);
    EXPECT_EQ(span.Days(), 3);  // through the leap day
    EXPECT_EQ(span.Hours(), 1);
    EXPECT_EQ(span.Minutes(), 2);
    EXPECT_EQ(span.Seconds(), 3);
    EXPECT_EQ(DateTime(2024, 2, 28) + span, DateTime(2024, 3, 2, 1, 2, 3));
    EXPECT_LT(DateTime(2024, 2, 28) - DateTime(2024, 3, 2), TimeSpan());

    // The ends of the calendar hold instead of wrapping.
    EXPECT_EQ(DateTime(9999, 12, 31).AddDays(5).Ticks(), DateTime::MaxTicks);
    // A step past either end stops at that end. For AddYears this means the very last tick, not
    // the same date in year 9999.
    EXPECT_EQ(DateTime(1, 1, 1).AddSeconds(-1).Ticks(), 0);
    EXPECT_EQ(DateTime(2024, 1, 1).AddTicks(INT64_MIN).Ticks(), 0);
    EXPECT_EQ(DateTime(9999, 1, 1).AddYears(5).Ticks(), DateTime::MaxTicks);
}

TEST(DateTime, UnixSeconds) {
    EXPECT_EQ(DateTime(1970, 1, 2).ToUnixSeconds(), 86400.0);
    // Times before 1970 give negative seconds. The half second below is exact in a double, so the
    // comparison needs no tolerance.
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59).ToUnixSeconds(), -1.0);
    EXPECT_EQ(DateTime::FromUnixSeconds(1709622489.5), DateTime(2024, 3, 5, 7, 8, 9, 500));
}

TEST(TimeSpan, TotalsAndComponents) {
    // The arguments are days, hours, minutes, seconds and milliseconds. The components split the
    // span, while the totals express all of it in one unit: 86400 + 7200 + 180 + 4.5 = 93784.5
    // seconds.
    TimeSpan t(1, 2, 3, 4, 500);
    EXPECT_EQ(t.Days(), 1);
    EXPECT_EQ(t.Hours(), 2);
    EXPECT_EQ(t.Minutes(), 3);
    EXPECT_EQ(t.Seconds(), 4);
    EXPECT_EQ(t.Milliseconds(), 500);
    EXPECT_DOUBLE_EQ(t.TotalSeconds(), 86400 + 7200 + 180 + 4.5);
    EXPECT_DOUBLE_EQ(t.TotalMinutes(), t.TotalSeconds() / 60);
    EXPECT_DOUBLE_EQ(t.TotalHours(), t.TotalSeconds() / 3600);
    EXPECT_DOUBLE_EQ(t.TotalDays(), t.TotalSeconds() / 86400);
    EXPECT_EQ(TimeSpan::FromSeconds(90).Minutes(), 1);
    EXPECT_EQ(TimeSpan::FromMinutes(1.5), TimeSpan::FromSeconds(90));
    EXPECT_EQ(TimeSpan::FromHours(36), TimeSpan::FromDays(1.5));
    // With a single argument the constructor takes ticks.
    EXPECT_EQ(TimeSpan::FromMilliseconds(1), TimeSpan(TimeSpan::TicksPerMillisecond));
    EXPECT_EQ(TimeSpan(0, 25, 0, 0), TimeSpan(1, 1, 0, 0));  // overflowing fields carry

    TimeSpan neg = -t;
    // Negating flips the sign of the components too, so they still add up to the span. The text
    // form has one leading sign instead, and leaves out the days and the fraction when they are
    // zero.
    EXPECT_EQ(neg.Days(), -1);
    EXPECT_EQ(neg.Hours(), -2);
    EXPECT_EQ(neg.Seconds(), -4);
    EXPECT_DOUBLE_EQ(neg.TotalSeconds(), -t.TotalSeconds());
    EXPECT_EQ(t.ToString(), "1.02:03:04.5000000");
    EXPECT_EQ(TimeSpan::FromSeconds(-61).ToString(), "-00:01:01");
}

TEST(DateTime, ParseAndFormat) {
    auto p = DateTime::Parse("2024-03-05 07:08:09");
    ASSERT_TRUE(p);
    EXPECT_EQ(*p, DateTime(2024, 3, 5, 7, 8, 9));
    EXPECT_EQ(p->ToString(), "2024-03-05 07:08:09");
    // Comparing the optional itself is enough: an empty result is unequal to any date, so a failed
    // parse fails the check without being dereferenced.
    EXPECT_EQ(DateTime::Parse("2024-03-05"), DateTime(2024, 3, 5));
    EXPECT_EQ(DateTime::Parse("2024-03-05T07:08:09.25"), DateTime(2024, 3, 5, 7, 8, 9, 250));
    EXPECT_EQ(DateTime::Parse("2024-3-5 7:8:9"), DateTime(2024, 3, 5, 7, 8, 9));
    // The rejected texts fix the limits of the format: a time needs its seconds, a year needs more
    // than two digits, a decimal point needs digits after it, and nothing may follow. One-digit
    // months, days and times are accepted above.
    for (const char* bad : {"", "abc", "2023-02-29 00:00:00", "2024-13-01 00:00:00", "2024-03-05 24:00:00",
                            "2024-03-05 07:08", "2024-03-05 07:08:09x", "24-03-05 07:08:09", "2024-03-05 07:08:09."})
        EXPECT_FALSE(DateTime::Parse(bad)) << bad;

    DateTime d(2024, 3, 5, 7, 8, 9, 45);
    EXPECT_EQ(d.Format("MM/dd/yyyy HH:mm:ss"), "03/05/2024 07:08:09");
    EXPECT_EQ(d.Format("M|d|yyyy|H|m|s"), "3|5|2024|7|8|9");
    EXPECT_EQ(d.Format("yy-MM-dd HH:mm:ss.fff"), "24-03-05 07:08:09.045");
    // Quoted text is copied as it stands, so its letters are not read as format fields.
    EXPECT_EQ(d.Format("'at' HH'h'"), "at 07h");
    EXPECT_EQ(DateTime(12, 1, 1).Format("yyyy"), "0012");
    // Both forms use the year within its century, 9 for 2009; only the doubled letter pads it with
    // a zero.
    EXPECT_EQ(DateTime(2009, 1, 1).Format("y/yy"), "9/09");
}

TEST(DateTime, ZoneConversions) {
    {
        ZoneGuard utc("UTC");
        // The 250 milliseconds check that the fraction survives, which a conversion through whole
        // seconds would lose.
        DateTime t(2024, 6, 1, 12, 0, 0, 250);
        EXPECT_EQ(t.ToLocal(), t);
        EXPECT_EQ(t.ToUtc(), t);
    }
    {
        ZoneGuard paris("Europe/Paris");
        struct Case {
            DateTime utc, local;
        } cases[] = {
            {DateTime(2024, 1, 15, 12, 0, 0, 250), DateTime(2024, 1, 15, 13, 0, 0, 250)},  // CET
            {DateTime(2024, 7, 15, 23, 30), DateTime(2024, 7, 16, 1, 30)},                 // CEST, across midnight
            {DateTime(2024, 12, 31, 23, 0), DateTime(2025, 1, 1, 0, 0)},
            {DateTime(1960, 1, 1), DateTime(1960, 1, 1, 1, 0)},                            // before 1970
        };
        for (auto& c : cases) {
            EXPECT_EQ(c.utc.ToLocal(), c.local) << c.utc.ToString();
            EXPECT_EQ(c.local.ToUtc(), c.utc) << c.local.ToString();
        }
        // 02:30 on the spring-forward night does not exist; whatever it maps to stays within an hour.
        DateTime gap(2024, 3, 31, 2, 30);
        // Read as winter time, 02:30 is 01:30 UTC; read as summer time, it is 00:30 UTC. The
        // distance from 00:30 is then one hour or none, so the check accepts either reading.
        EXPECT_LE(std::abs((gap.ToUtc() - DateTime(2024, 3, 31, 0, 30)).TotalHours()), 1.0);
    }
    {
        ZoneGuard ny("America/New_York");
        // A zone west of UTC, so the offset is negative: 12:00 less five hours is 07:00.
        EXPECT_EQ(DateTime(2024, 1, 15, 12, 0).ToLocal(), DateTime(2024, 1, 15, 7, 0));
    }
}

TEST_F(ClockFixture, UnsetClockFollowsTheSystem) {
    EXPECT_FALSE(Clock::IsSet());
    auto sys = std::chrono::system_clock::now().time_since_epoch();
    double sysSeconds = std::chrono::duration<double>(sys).count();
    EXPECT_NEAR(Clock::UtcNow().ToUnixSeconds(), sysSeconds, 5.0);
    // An hour is far beyond the five-second tolerance, so a tick that had any effect here would be
    // noticed.
    Clock::Tick(3600);  // frames do not move the system clock
    EXPECT_NEAR(Clock::UtcNow().ToUnixSeconds(), sysSeconds, 5.0);
}

TEST_F(ClockFixture, SetClockIsManual) {
    ZoneGuard paris("Europe/Paris");
    // The text is local time. Paris is one hour ahead of UTC in March before the change, hence
    // 06:08:09 UTC.
    ASSERT_TRUE(Clock::Set("2024-03-05 07:08:09"));
    EXPECT_TRUE(Clock::IsSet());
    EXPECT_EQ(Clock::Now(), DateTime(2024, 3, 5, 7, 8, 9));
    EXPECT_EQ(Clock::UtcNow(), DateTime(2024, 3, 5, 6, 8, 9));

    // A sixtieth of a second is 166666.67 ticks. Cutting each frame to 166666 would leave the
    // clock 40 ticks short after 60 frames, so the fraction has to be carried over.
    for (int i = 0; i < 60; ++i) Clock::Tick(1.0 / 60);  // a second of frames, no drift
    EXPECT_EQ(Clock::Now(), DateTime(2024, 3, 5, 7, 8, 10));
    Clock::Tick(-5);  // bogus frame times are ignored
    EXPECT_EQ(Clock::Now(), DateTime(2024, 3, 5, 7, 8, 10));

    Clock::Move(TimeSpan::FromDays(1));
    EXPECT_EQ(Clock::Now(), DateTime(2024, 3, 6, 7, 8, 10));
    Clock::Move(TimeSpan::FromHours(-48));
    EXPECT_EQ(Clock::Now(), DateTime(2024, 3, 4, 7, 8, 10));

    // Text that cannot be parsed returns false and leaves the clock at its earlier setting.
    EXPECT_FALSE(Clock::Set("tomorrow"));
    EXPECT_EQ(Clock::Now(), DateTime(2024, 3, 4, 7, 8, 10));

    Clock::Reset();
    EXPECT_FALSE(Clock::IsSet());
    EXPECT_GT(Clock::Now().Year(), 2024);
}

TEST_F(ClockFixture, SetClockKeepsItsInstantAcrossZoneAndDstChanges) {
    {
        ZoneGuard paris("Europe/Paris");
        Clock::Set(DateTime(2024, 3, 31, 1, 59, 0));  // a minute before clocks go forward
        Clock::Tick(60);
        // 01:59 winter time is 00:59 UTC. One minute later it is 01:00 UTC, which is 03:00 in
        // summer time, so 02:00 is never shown.
        EXPECT_EQ(Clock::Now(), DateTime(2024, 3, 31, 3, 0, 0));
    }
    ZoneGuard utc("UTC");  // the device moves zone: local time shifts, the instant does not
    EXPECT_EQ(Clock::Now(), DateTime(2024, 3, 31, 1, 0, 0));
    EXPECT_EQ(Clock::UtcNow(), Clock::Now());
}

TEST_F(ClockFixture, MovingAnUnsetClockStartsFromNow) {
    DateTime before = Clock::Now();
    Clock::Move(TimeSpan::FromDays(1));
    // Moving is enough to turn a clock that follows the system into a manual one, starting from
    // the current time plus the step.
    EXPECT_TRUE(Clock::IsSet());
    EXPECT_NEAR((Clock::Now() - before).TotalHours(), 24.0, 0.1);
}
