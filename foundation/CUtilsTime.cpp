/*
 * Supplies the current time as seconds, turns moments into stored text and back, and keeps a
 * last-run time per action. Every text reader goes through Parse, which checks the number of
 * pieces, and then FromFields, which checks the numbers and the date. Whatever fails on the way
 * becomes the fallback moment chosen by the caller. The action timers store the seconds of
 * GetCurrentTime, so times passed to SetActionTime must use that same scale.
 */
#include "foundation/CUtilsTime.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "foundation/CPlayerPrefs.h"
#include "engine/Log.h"
#include "engine/Strings.h"

namespace CUtils {
namespace {

// Accepts the text only if the number uses all of it: "12x", an empty piece and a number too large
// for int all fail. The target may already be changed after a failure such as "12x", so use it
// only on true.
bool ToInt(const std::string& s, int& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Fields to a date-time; a right-sized text with bad numbers also reads as `fallback` (logged),
// never an exception.
eng::DateTime FromFields(const std::vector<std::string>& parts, const eng::DateTime& fallback,
                         const std::string& text) {
    // Starting values for the fields a shorter text leaves out: three pieces fill year, month and
    // day, and the time stays 00:00:00. Parse must not be asked for more than six fields, the size
    // of this array.
    int f[6] = {0, 1, 1, 0, 0, 0};
    for (size_t i = 0; i < parts.size(); ++i)
        if (!ToInt(parts[i], f[i])) {
            eng::Log::Warning("[CUtils] stored moment is not a date, reading it as now: " + text);
            return fallback;
        }
    // Catches numbers that parse but name no real moment, such as "2024|2|30".
    if (!eng::DateTime::IsValid(f[0], f[1], f[2], f[3], f[4], f[5])) {
        eng::Log::Warning("[CUtils] stored moment is not a date, reading it as now: " + text);
        return fallback;
    }
    return eng::DateTime(f[0], f[1], f[2], f[3], f[4], f[5]);
}

// A text of exactly `fields` pieces; anything else is `fallback`.
eng::DateTime Parse(const std::string& text, size_t fields, const eng::DateTime& fallback) {
    auto parts = eng::Strings::Split(text, '|');
    return parts.size() == fields ? FromFields(parts, fallback, text) : fallback;
}

std::string Key(const std::string& action) { return action + "_time"; }
}  // namespace

double GetCurrentTime() { return (eng::Clock::Now() - eng::DateTime::UnixEpoch()).TotalSeconds(); }
double GetCurrentTimeInDays() { return GetCurrentTime() / 86400.0; }
double GetCurrentTimeInMills() { return GetCurrentTime() * 1000.0; }

bool IsActionAvailable(const std::string& action, int time, bool availableFirstTime) {
    if (CPlayerPrefs::HasKey(Key(action))) return GetCurrentTime() - GetActionTime(action) >= time;
    if (availableFirstTime) return true;
    // The first check starts the timer and answers false, so the action becomes available only
    // after a full wait from now.
    SetActionTime(action);
    return false;
}

void SetActionTime(const std::string& action) { SetActionTime(action, GetCurrentTime()); }
void SetActionTime(const std::string& action, double time) { CPlayerPrefs::SetDouble(Key(action), time); }
double GetActionTime(const std::string& action) { return CPlayerPrefs::GetDouble(Key(action)); }

double GetActionDeltaTime(const std::string& action) {
    // A time of 0 counts as never done. Without this test the result would be all the seconds
    // since 1970.
    if (GetActionTime(action) == 0) return 0;
    return GetCurrentTime() - GetActionTime(action);
}

std::string ConvertDateTimeToString(const eng::DateTime& d) {
    return std::to_string(d.Year()) + "|" + std::to_string(d.Month()) + "|" + std::to_string(d.Day()) + "|" +
           std::to_string(d.Hour()) + "|" + std::to_string(d.Minute()) + "|" + std::to_string(d.Second());
}

eng::DateTime ConvertStringToDateTime(const std::string& time) { return ConvertStringToDateTime(time, false); }

eng::DateTime ConvertStringToDateTime(const std::string& time, bool ErrorNowUTC) {
    return Parse(time, 6, ErrorNowUTC ? eng::Clock::UtcNow() : eng::Clock::Now());
}

std::string ConvertDateToString(const eng::DateTime& d) {
    return std::to_string(d.Year()) + "|" + std::to_string(d.Month()) + "|" + std::to_string(d.Day());
}

eng::DateTime ConvertStringToDate(const std::string& time) { return Parse(time, 3, eng::Clock::Now()); }

std::string ConvertDateToReversedString(const eng::DateTime& d) {
    return std::to_string(d.Day()) + "|" + std::to_string(d.Month()) + "|" + std::to_string(d.Year());
}

std::string ConvertDateTimeFunnelD0(const eng::DateTime& d) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%d %02d:%02d:%02d", d.Month(), d.Day(), d.Year(), d.Hour(), d.Minute(),
                  d.Second());
    return buf;
}

std::string ConvertDateTimeFunnel(const eng::DateTime& d) {
    return std::to_string(d.Year()) + "-" + std::to_string(d.Month()) + "-" + std::to_string(d.Day()) + " " +
           std::to_string(d.Hour()) + ":" + std::to_string(d.Minute()) + ":" + std::to_string(d.Second());
}

}  // namespace CUtils
