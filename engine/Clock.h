// Wall-clock time for the game: calendar date-times without a zone (like the stored moments the
// game keeps), time spans, and the engine Clock that tests and --clock can set and move.
//
// Clock policy: an unset clock follows the system clock. A set clock is manual: it starts where
// it was set and advances only through Tick() (the engine calls it once per frame with unscaled
// frame time, so headless runs age the clock with game time) and Move().
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// A signed length of time in .NET-style ticks (100 ns).
class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    // days, hours, minutes, seconds (and milliseconds) summed; any may be negative or overflow.
    constexpr TimeSpan(int64_t days, int64_t hours, int64_t minutes, int64_t seconds, int64_t ms = 0)
        : ticks_(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond +
                 ms * TicksPerMillisecond) {}

    // Rounded to the nearest tick.
    static TimeSpan FromMilliseconds(double ms);
    static TimeSpan FromSeconds(double s);
    static TimeSpan FromMinutes(double m);
    static TimeSpan FromHours(double h);
    static TimeSpan FromDays(double d);
    static constexpr TimeSpan FromTicks(int64_t t) { return TimeSpan(t); }

    constexpr int64_t Ticks() const { return ticks_; }
    double TotalMilliseconds() const { return double(ticks_) / TicksPerMillisecond; }
    double TotalSeconds() const { return double(ticks_) / TicksPerSecond; }
    double TotalMinutes() const { return double(ticks_) / TicksPerMinute; }
    double TotalHours() const { return double(ticks_) / TicksPerHour; }
    double TotalDays() const { return double(ticks_) / TicksPerDay; }

    // Components, truncated toward zero; all carry the span's sign (-1 day 2 h is -1, -2).
    constexpr int Days() const { return int(ticks_ / TicksPerDay); }
    constexpr int Hours() const { return int(ticks_ / TicksPerHour % 24); }
    constexpr int Minutes() const { return int(ticks_ / TicksPerMinute % 60); }
    constexpr int Seconds() const { return int(ticks_ / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return int(ticks_ / TicksPerMillisecond % 1000); }

    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
    constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
    TimeSpan& operator+=(TimeSpan o) { ticks_ += o.ticks_; return *this; }
    TimeSpan& operator-=(TimeSpan o) { ticks_ -= o.ticks_; return *this; }
    constexpr auto operator<=>(const TimeSpan&) const = default;

    // "[-][d.]hh:mm:ss[.fffffff]", the .NET constant form.
    std::string ToString() const;

private:
    int64_t ticks_ = 0;
};

// A calendar date and time of day with no zone attached, 0001-01-01 to 9999-12-31, in ticks
// since 0001-01-01 00:00:00 (the .NET layout the stored longs use). Whether it means local or
// UTC time is up to the caller; ToLocal/ToUtc convert with the machine's time zone.
class DateTime {
public:
    static constexpr int64_t MinTicks = 0;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;  // 0001-01-01 00:00:00
    // Out-of-range fields are clamped into range (month 1..12, day 1..DaysInMonth ...); use
    // IsValid first where the fields come from outside.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);
    static bool IsValid(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                        int millisecond = 0);
    // Ticks outside MinTicks..MaxTicks are clamped.
    static DateTime FromTicks(int64_t ticks);
    static DateTime FromUnixSeconds(double seconds);
    static DateTime UnixEpoch() { return FromTicks(UnixEpochTicks); }

    constexpr int64_t Ticks() const { return ticks_; }
    // Seconds since 1970-01-01 00:00:00 read as plain calendar values (fraction kept).
    double ToUnixSeconds() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return int(ticks_ / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return int(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return int(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return int(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
    int DayOfWeek() const;  // Sunday = 0 ... Saturday = 6
    int DayOfYear() const;  // 1..366
    DateTime Date() const { return DateTime::FromTicks(ticks_ - ticks_ % TimeSpan::TicksPerDay); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);  // 0 for a month outside 1..12

    // Results outside the calendar range are clamped to its ends.
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddMilliseconds(double ms) const { return *this + TimeSpan::FromMilliseconds(ms); }
    DateTime AddSeconds(double s) const { return *this + TimeSpan::FromSeconds(s); }
    DateTime AddMinutes(double m) const { return *this + TimeSpan::FromMinutes(m); }
    DateTime AddHours(double h) const { return *this + TimeSpan::FromHours(h); }
    DateTime AddDays(double d) const { return *this + TimeSpan::FromDays(d); }
    // Calendar months/years; the day is clamped to the target month (Jan 31 + 1 month = Feb 28/29).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const { return AddMonths(years * 12); }

    DateTime operator+(TimeSpan s) const { return AddTicks(s.Ticks()); }
    DateTime operator-(TimeSpan s) const { return AddTicks(-s.Ticks()); }
    TimeSpan operator-(DateTime o) const { return TimeSpan(ticks_ - o.ticks_); }
    DateTime& operator+=(TimeSpan s) { return *this = *this + s; }
    DateTime& operator-=(TimeSpan s) { return *this = *this - s; }
    constexpr auto operator<=>(const DateTime&) const = default;

    // Reads this value as UTC and gives the machine's local time for it, and back. Sub-second
    // parts are kept. A local time in a DST gap or overlap resolves as the C library's mktime does.
    DateTime ToLocal() const;
    DateTime ToUtc() const;

    // "yyyy-MM-dd HH:mm:ss"; also accepts a 'T' separator, a ".fff" fraction, or the date alone.
    static std::optional<DateTime> Parse(std::string_view text);
    std::string ToString() const { return Format("yyyy-MM-dd HH:mm:ss"); }
    // Custom pattern: yyyy, yy, y, MM, M, dd, d, HH, H, mm, m, ss, s, f..fffffff; text in '...' and
    // every other character is copied as is. Example: "MM/dd/yyyy HH:mm:ss".
    std::string Format(std::string_view pattern) const;

private:
    constexpr explicit DateTime(int64_t ticks, int) : ticks_(ticks) {}
    int64_t ticks_ = 0;
};

// The engine's wall clock. Game code reads it instead of the operating system. Main thread.
namespace Clock {
DateTime Now();     // local
DateTime UtcNow();
// Sets the clock to a local time; from then on it is manual (see the policy at the top).
void Set(DateTime local);
// "YYYY-MM-DD HH:MM:SS" (local), as --clock takes it; false (clock unchanged) if it does not parse.
bool Set(std::string_view localText);
// Moves a set clock by `delta` (either way); moving an unset clock first sets it to now.
void Move(TimeSpan delta);
// Called by the engine every frame; advances a set clock, ignored by an unset one.
void Tick(double unscaledSeconds);
bool IsSet();
// Back to the system clock.
void Reset();
}  // namespace Clock

}  // namespace eng
