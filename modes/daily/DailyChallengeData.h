// The daily-challenge record: year -> month -> days, each day with its completion, its items per
// language and its half-solved board per language. Stored as one JSON text ("DailyChallengeData");
// the JSON forms (compact, full and the old verbose layout) live in DailyChallengeJson.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Json.h"

// One calendar day.
struct DailyChallengeDayData {
    bool c = false;   // completed
    bool ia = false;  // unlocked by a rewarded video
    int ti = 0;       // items collected, fixed at completion
    int ic = 0, icFr = 0, icGe = 0, icSp = 0, icPo = 0, icJp = 0;
    std::string dl, dlFr, dlGe, dlSp, dlPo, dlJp;
    std::string lgEn, lgFr, lgGe, lgSp, lgPo, lgJp;
    // Retry dates; absent (null) on completed days. Nothing adds to it; kept as read.
    std::optional<std::vector<eng::Json>> dr = std::vector<eng::Json>{};
    // The calendar day at midnight (carried in the text as "dom").
    eng::DateTime DateTime;

    // The current language's item count and level string (English for an unknown language).
    int GetItemCollected() const;
    // Ignored for a language without its own column.
    void SetItemCollected(int value);
    const std::string& GetDataLevel() const;
    // Completed: the items are fixed and everything a completed day must not carry is cleared.
    void SetCompleted();
    // Hands the day back to the controller (SetDayData).
    void Save() const;
};

struct DailyChallengeMonthData {
    int moy = 0;  // month 1..12
    int y = 0;    // year
    int sc = 0;   // month gifts claimed, in order
    std::vector<DailyChallengeDayData> dd;

    int GetItemCollected() const;  // sum of ti over completed days
    int GetDayCompleted() const;
    void Save() const;  // SetMonthData of the controller
};

struct DailyChallengeData {
    std::map<int, std::map<int, DailyChallengeMonthData>> md;

    int GetTotalLevelCompleted() const;
    int GetTotalItemCollected() const;
};

namespace DailyChallengeJson {
// Any of the three forms; never fails: what cannot be read is logged and left out.
DailyChallengeData Parse(const std::string& text);
// The stored form: false, 0, null and empty strings left out; empty arrays written.
std::string Compact(const DailyChallengeData& data);
// Every member, nulls included (the cloud-save form).
std::string Full(const DailyChallengeData& data);
}  // namespace DailyChallengeJson
