/*
 * Turns tick counts into calendar fields and back, prints and parses both time types, and keeps
 * the adjustable wall clock. Date fields share one route: ticks become whole days since
 * 0001-01-01, kDaysTo0001 shifts them to a 1970 base, and CivilFromDays splits them. Calendar
 * arithmetic ends in FromTicks or the clamping constructor, so a DateTime stays in range. The
 * Clock functions share mutex-guarded state that holds UTC, and Now converts it to local time on
 * each read. Tick has an effect only after Set or Move has made the clock manual.
 */
#include "engine/Clock.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace eng {
namespace {
constexpr int64_t kTps = TimeSpan::TicksPerSecond;
constexpr int64_t kTpd = TimeSpan::TicksPerDay;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil-date algorithms).
constexpr int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years start in March here, so January and February belong to the year before and a leap day
    // is the last day of its year.
    y -= m <= 2;
    // Subtracting 399 first makes the truncating division round down for negative years: -1 gives
    // -400 / 400 = -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // (153 * n + 2) / 5 is the number of days before month n, counted from March = 0: April gives
    // 155 / 5 = 31, May 308 / 5 = 61.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    int y, m, d;
};

constexpr Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. On the last day of an era, 146096 - 100 + 4
    // - 1 = 145999 gives year 399; without the last term it would give 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = yoe + era * 400;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    return {int(y + (m <= 2)), int(m), int(d)};
}

constexpr int64_t kDaysTo0001 = DaysFromCivil(1, 1, 1);  // negative: 0001-01-01 relative to 1970
static_assert(-kDaysTo0001 * kTpd == DateTime::UnixEpochTicks);

// Needs ticks >= 0, because the division truncates toward zero; DateTime's range guarantees that.
Civil CivilOf(int64_t ticks) { return CivilFromDays(ticks / kTpd + kDaysTo0001); }

// The limit lies just inside the int64_t range, since llround has no defined result beyond it.
// Infinity ends at the limit, and halves round away from zero.
int64_t RoundTicks(double v) {
    if (!(v == v)) return 0;  // NaN
    constexpr double lim = 9.2e18;
    return int64_t(std::llround(std::clamp(v, -lim, lim)));
}

// time_t seconds and the tick fraction of a calendar value read as UTC.
std::pair<std::time_t, int64_t> SplitUnix(int64_t ticks) {
    int64_t rel = ticks - DateTime::UnixEpochTicks;
    int64_t secs = rel / kTps, frac = rel % kTps;
    // Rounds down for moments before 1970, so the fraction is never negative: one tick before the
    // epoch becomes second -1 with fraction 9999999.
    if (frac < 0) {
        frac += kTps;
        --secs;
    }
    return {std::time_t(secs), frac};
}

DateTime FromTm(const std::tm& tm, int64_t frac) {
    DateTime whole(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, std::min(tm.tm_sec, 59));
    return whole.AddTicks(frac);
}

void Append(std::string& out, int value, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    out += buf;
}
}  // namespace

// ---- TimeSpan ----

TimeSpan TimeSpan::FromMilliseconds(double ms) { return TimeSpan(RoundTicks(ms * double(TicksPerMillisecond))); }
TimeSpan TimeSpan::FromSeconds(double s) { return TimeSpan(RoundTicks(s * double(TicksPerSecond))); }
TimeSpan TimeSpan::FromMinutes(double m) { return TimeSpan(RoundTicks(m * double(TicksPerMinute))); }
TimeSpan TimeSpan::FromHours(double h) { return TimeSpan(RoundTicks(h * double(TicksPerHour))); }
TimeSpan TimeSpan::FromDays(double d) { return TimeSpan(RoundTicks(d * double(TicksPerDay))); }

// A span of -26 hours prints as -1.02:00:00: the sign comes once, and the day part appears only
// when it is not zero.
std::string TimeSpan::ToString() const {
    std::string out;
    // Work on the magnitude in unsigned form so the most negative span prints too.
    uint64_t t = ticks_ < 0 ? uint64_t(0) - uint64_t(ticks_) : uint64_t(ticks_);
    if (ticks_ < 0) out += '-';
    uint64_t days = t / kTpd;
    if (days) out += std::to_string(days) + ".";
    Append(out, int(t / TicksPerHour % 24), 2);
    out += ':';
    Append(out, int(t / TicksPerMinute % 60), 2);
    out += ':';
    Append(out, int(t / kTps % 60), 2);
    if (uint64_t frac = t % kTps) {
        out += '.';
        Append(out, int(frac), 7);
    }
    return out;
}

// ---- DateTime ----

bool DateTime::IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DateTime::DaysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

bool DateTime::IsValid(int y, int mo, int d, int h, int mi, int s, int ms) {
    return y >= 1 && y <= 9999 && mo >= 1 && mo <= 12 && d >= 1 && d <= DaysInMonth(y, mo) && h >= 0 && h < 24 &&
           mi >= 0 && mi < 60 && s >= 0 && s < 60 && ms >= 0 && ms < 1000;
}

DateTime::DateTime(int y, int mo, int d, int h, int mi, int s, int ms) {
    y = std::clamp(y, 1, 9999);
    mo = std::clamp(mo, 1, 12);
    // Year and month must be clamped before this, since the day's upper limit depends on them and
    // a limit of 0 would break clamp. 2023-02-31 becomes 2023-02-28.
    d = std::clamp(d, 1, DaysInMonth(y, mo));
    h = std::clamp(h, 0, 23);
    mi = std::clamp(mi, 0, 59);
    s = std::clamp(s, 0, 59);
    ms = std::clamp(ms, 0, 999);
    int64_t days = DaysFromCivil(y, mo, d) - kDaysTo0001;
    ticks_ = days * kTpd + h * TimeSpan::TicksPerHour + mi * TimeSpan::TicksPerMinute + s * kTps +
             ms * TimeSpan::TicksPerMillisecond;
}

// The unused second argument picks the private constructor, which stores ticks unchecked, so the
// clamp has to happen here.
DateTime DateTime::FromTicks(int64_t ticks) { return DateTime(std::clamp(ticks, MinTicks, MaxTicks), 0); }

DateTime DateTime::FromUnixSeconds(double seconds) {
    return UnixEpoch() + TimeSpan::FromSeconds(seconds);
}

double DateTime::ToUnixSeconds() const { return double(ticks_ - UnixEpochTicks) / double(kTps); }

int DateTime::Year() const { return CivilOf(ticks_).y; }
int DateTime::Month() const { return CivilOf(ticks_).m; }
int DateTime::Day() const { return CivilOf(ticks_).d; }
int DateTime::DayOfWeek() const { return int((ticks_ / kTpd + 1) % 7); }  // 0001-01-01 was a Monday
int DateTime::DayOfYear() const {
    int y = Year();
    return int(ticks_ / kTpd - (DaysFromCivil(y, 1, 1) - kDaysTo0001)) + 1;
}

// ticks_ is never negative or above MaxTicks, so neither subtraction below can overflow.
DateTime DateTime::AddTicks(int64_t t) const {
    // Clamp before adding so huge spans cannot overflow.
    if (t > MaxTicks - ticks_) return FromTicks(MaxTicks);
    if (t < MinTicks - ticks_) return FromTicks(MinTicks);
    return FromTicks(ticks_ + t);
}

DateTime DateTime::AddMonths(int months) const {
    Civil c = CivilOf(ticks_);
    // Counts months from year 0: 2024-01 minus one month is 24287, which gives year 2023 and month
    // 24287 - 24276 + 1 = 12.
    int64_t total = int64_t(c.y) * 12 + (c.m - 1) + months;
    // Rounds down below zero as well, so the month stays in 1..12.
    int64_t y = total >= 0 ? total / 12 : -((-total + 11) / 12);
    int m = int(total - y * 12) + 1;
    if (y < 1) return FromTicks(MinTicks);
    if (y > 9999) return FromTicks(MaxTicks);
    int d = std::min(c.d, DaysInMonth(int(y), m));
    return DateTime(int(y), m, d) + TimeOfDay();
}

DateTime DateTime::ToLocal() const {
    auto [secs, frac] = SplitUnix(ticks_);
    std::tm tm{};
    if (!localtime_r(&secs, &tm)) return *this;
    return FromTm(tm, frac);
}

DateTime DateTime::ToUtc() const {
    auto [secs, frac] = SplitUnix(ticks_);  // the local fields, laid out as if they were UTC
    std::tm fields{};
    if (!gmtime_r(&secs, &fields)) return *this;
    // gmtime_r set this to 0, which would claim standard time; -1 lets mktime decide whether DST
    // applies.
    fields.tm_isdst = -1;
    errno = 0;
    std::time_t t = std::mktime(&fields);
    if (t == std::time_t(-1) && errno != 0) return *this;  // -1 is also a valid second
    std::tm utc{};
    if (!gmtime_r(&t, &utc)) return *this;
    return FromTm(utc, frac);
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    // Stops after maxDigits, which also keeps v from overflowing. A five-digit year fails because
    // expect('-') then meets the fifth digit.
    auto number = [&](int minDigits, int maxDigits, int& out) {
        int n = 0, v = 0;
        while (i < text.size() && n < maxDigits && text[i] >= '0' && text[i] <= '9') {
            v = v * 10 + (text[i++] - '0');
            ++n;
        }
        out = v;
        return n >= minDigits;
    };
    auto expect = [&](char c) {
        if (i < text.size() && text[i] == c) {
            ++i;
            return true;
        }
        return false;
    };
    int y, mo, d, h = 0, mi = 0, s = 0;
    int64_t frac = 0;
    if (!number(4, 4, y) || !expect('-') || !number(1, 2, mo) || !expect('-') || !number(1, 2, d)) return std::nullopt;
    if (i < text.size() && (text[i] == ' ' || text[i] == 'T')) {
        ++i;
        if (!number(1, 2, h) || !expect(':') || !number(1, 2, mi) || !expect(':') || !number(1, 2, s))
            return std::nullopt;
        if (expect('.')) {
            int digits = 0;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
                // Digits after the seventh are read but dropped, so the value is cut, not rounded.
                if (digits < 7) frac = frac * 10 + (text[i] - '0');
                ++digits;
                ++i;
            }
            if (digits == 0) return std::nullopt;
            // Scales a short fraction up to ticks: .5 becomes 5000000.
            for (int k = digits; k < 7; ++k) frac *= 10;
        }
    }
    while (i < text.size() && text[i] == ' ') ++i;
    // Checked here because the constructor would clamp: 2023-02-30 is refused instead of becoming
    // the 28th.
    if (i != text.size() || !IsValid(y, mo, d, h, mi, s)) return std::nullopt;
    return DateTime(y, mo, d, h, mi, s).AddTicks(frac);
}

std::string DateTime::Format(std::string_view p) const {
    Civil c = CivilOf(ticks_);
    std::string out;
    for (size_t i = 0; i < p.size();) {
        char ch = p[i];
        if (ch == '\'') {
            size_t end = p.find('\'', i + 1);
            // An unclosed quote copies everything to the end; i then passes p.size(), which ends
            // the loop.
            if (end == std::string_view::npos) end = p.size();
            out.append(p.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        size_t n = 1;
        while (i + n < p.size() && p[i + n] == ch) ++n;
        int w = int(std::min<size_t>(n, 2));
        switch (ch) {
            case 'y':
                if (n <= 2) Append(out, c.y % 100, int(n));
                else Append(out, c.y, int(n));
                break;
            case 'M': Append(out, c.m, w); break;
            case 'd': Append(out, c.d, w); break;
            case 'H': Append(out, Hour(), w); break;
            case 'm': Append(out, Minute(), w); break;
            case 's': Append(out, Second(), w); break;
            case 'f': {
                std::string digits;
                // Padded to seven digits before cutting, so leading zeros count: 0.05 s with ff
                // gives 05.
                Append(digits, int(ticks_ % kTps), 7);
                out += digits.substr(0, std::min<size_t>(n, 7));
                break;
            }
            default: out.append(n, ch); break;
        }
        i += n;
    }
    return out;
}

// ---- Clock ----

namespace {
std::mutex g_clockMutex;
bool g_set = false;
int64_t g_utcTicks = 0;  // the set clock as a UTC instant, so local time follows DST and zone changes
double g_tickCarry = 0;  // sub-tick remainder of frame times, so 1/60 s frames do not drift

int64_t SystemUtcTicks() {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    return DateTime::UnixEpochTicks + ns / 100;
}
}  // namespace

namespace Clock {
DateTime UtcNow() {
    std::lock_guard lock(g_clockMutex);
    return DateTime::FromTicks(g_set ? g_utcTicks : SystemUtcTicks());
}

DateTime Now() { return UtcNow().ToLocal(); }

void Set(DateTime local) {
    int64_t utc = local.ToUtc().Ticks();
    std::lock_guard lock(g_clockMutex);
    g_set = true;
    g_utcTicks = utc;
    // The leftover belongs to the old time line, so a newly set clock starts without it.
    g_tickCarry = 0;
}

bool Set(std::string_view localText) {
    auto dt = DateTime::Parse(localText);
    if (!dt) return false;
    Set(*dt);
    return true;
}

void Move(TimeSpan delta) {
    std::lock_guard lock(g_clockMutex);
    if (!g_set) {
        g_set = true;
        // Reads the system time directly: UtcNow would lock g_clockMutex again, and a std::mutex
        // is not recursive.
        g_utcTicks = SystemUtcTicks();
    }
    g_utcTicks = DateTime::FromTicks(g_utcTicks).AddTicks(delta.Ticks()).Ticks();
}

void Tick(double unscaledSeconds) {
    if (!(unscaledSeconds > 0)) return;  // also drops NaN
    std::lock_guard lock(g_clockMutex);
    if (!g_set) return;
    // At 1/60 s a frame is 166666.67 ticks: it advances 166667 and carries -0.33, the next
    // advances 166666 and carries 0.33, and the third 166667, making 500000 in all.
    double ticks = unscaledSeconds * double(kTps) + g_tickCarry;
    int64_t whole = RoundTicks(ticks);
    g_tickCarry = ticks - double(whole);
    g_utcTicks = DateTime::FromTicks(g_utcTicks).AddTicks(whole).Ticks();
}

bool IsSet() {
    std::lock_guard lock(g_clockMutex);
    return g_set;
}

void Reset() {
    std::lock_guard lock(g_clockMutex);
    g_set = false;
}
}  // namespace Clock

}  // namespace eng
