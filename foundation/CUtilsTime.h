// CUtils: the game's clock in seconds, the text forms in which moments are stored, and action
// timers ("has at least N seconds passed since this action last happened?").
#pragma once
#include <string>

#include "engine/Clock.h"

namespace CUtils {

// Seconds from 1970-01-01 00:00:00 to the local wall-clock time, both as plain calendar values.
double GetCurrentTime();
double GetCurrentTimeInDays();
double GetCurrentTimeInMills();

// Action timers: stored in clear as doubles under action + "_time".
bool IsActionAvailable(const std::string& action, int time, bool availableFirstTime = true);
void SetActionTime(const std::string& action);
void SetActionTime(const std::string& action, double time);
double GetActionTime(const std::string& action);
double GetActionDeltaTime(const std::string& action);

// "2024|3|5|7|8|9"; any text without exactly six numeric fields reads as now (the sentinels "t",
// "timeShow" ... mean "never set").
std::string ConvertDateTimeToString(const eng::DateTime& now);
eng::DateTime ConvertStringToDateTime(const std::string& time);
eng::DateTime ConvertStringToDateTime(const std::string& time, bool ErrorNowUTC);
// "2024|3|5"; any text without exactly three fields reads as now (with its time of day).
std::string ConvertDateToString(const eng::DateTime& now);
eng::DateTime ConvertStringToDate(const std::string& time);
// "5|3|2024", the reversed day text of "day_quad_previous".
std::string ConvertDateToReversedString(const eng::DateTime& now);
// "03/05/2024 07:08:09".
std::string ConvertDateTimeFunnelD0(const eng::DateTime& dateTime);
// "2024-3-5 7:8:9".
std::string ConvertDateTimeFunnel(const eng::DateTime& dateTime);

}  // namespace CUtils
