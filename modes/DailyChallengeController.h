// Seam until the daily challenge lands: the selected calendar day and its day records, as the
// foundation's daily progress accessors use them. Records live in memory here; the real
// controller keeps them, month by month, in the stored daily-challenge data.
#pragma once
#include <map>
#include <string>

#include "engine/Clock.h"

class DailyChallengeController;

// One calendar day of the daily challenge: board progress per language.
struct DailyChallengeDayData {
    eng::DateTime date;
    std::string dl;    // English
    std::string dlFr;  // French
    std::string dlGe;  // German

    // Puts the record back into the controller's data.
    void Save() const;
};

class DailyChallengeController {
public:
    static inline DailyChallengeController* Instance = nullptr;

    // The day selected in the calendar.
    eng::DateTime IndexDayClick;

    // The stored record of that day, or a new empty one (not stored).
    DailyChallengeDayData GetDayData(const eng::DateTime& dateTime) const {
        auto it = days.find(dateTime.Date().Ticks());
        if (it != days.end()) return it->second;
        DailyChallengeDayData d;
        d.date = dateTime.Date();
        return d;
    }
    void SetDayData(const DailyChallengeDayData& day) { days[day.date.Date().Ticks()] = day; }
    bool HasDayData(const eng::DateTime& dateTime) const { return days.count(dateTime.Date().Ticks()) != 0; }

private:
    std::map<int64_t, DailyChallengeDayData> days;
};

inline void DailyChallengeDayData::Save() const {
    if (DailyChallengeController::Instance) DailyChallengeController::Instance->SetDayData(*this);
}
