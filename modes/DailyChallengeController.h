// Keeper of the daily-challenge progress for the whole process: the record of every played day
// and month, the selected calendar day, and the date -> daily puzzle mapping. The record lives in
// memory and is written to the preference "DailyChallengeData" on pause, on quit and at every
// reload; look-ups hand out copies that callers change and give back with Save.
#pragma once
#include <optional>
#include <string>

#include "engine/Clock.h"
#include "engine/Node.h"
#include "modes/daily/DailyChallengeData.h"

class DailyChallengeController : public eng::Component {
public:
    static inline DailyChallengeController* Instance = nullptr;

    // The selected day (midnight): the calendar's choice and the day the daily mode plays.
    eng::DateTime IndexDayClick;
    // The day whose completion the calendar animates when it next shows it.
    std::optional<eng::DateTime> IndexDayComplete;

    // The record, parsed from the preference on first use.
    ::DailyChallengeData& DailyChallengeData();

    // Clears IndexDayComplete, selects today and reloads (parse, verify, rewrite).
    void Init();
    void ReloadData();
    // Old layout, full or compact form; an unreadable text gives an empty record.
    static ::DailyChallengeData ConvertJsonToDailyChallengeData(const std::string& text);

    // The stored month, or a new empty (unstored) one.
    DailyChallengeMonthData GetMonthData(int year, int month);
    void SetMonthData(const DailyChallengeMonthData& month);
    // The stored day of that exact date, or a new (unstored) one.
    DailyChallengeDayData GetDayData(const eng::DateTime& date);
    bool HasDayData(const eng::DateTime& date);
    void SetDayData(const DailyChallengeDayData& day);

    // Writes the compact form when the record changed.
    void SaveDailyChallengeData();
    // After a cloud restore has put a text in the preference: claimed gifts follow the items,
    // unfinished days go, and the preference is rewritten.
    void SetData();

    // The number of month gifts whose item target the month has reached.
    int NumCanClaimGift(int year, int month);
    // Whether month gift `id` (0..3) can be claimed now; -1: any of them.
    bool CanClaimGiftDaily(int year, int month, int id);

    // Completed days in a stored daily text (the cloud save compares these).
    static int TotalLevelCompletedOf(const std::string& text);

    // Whole days from 1 January 2025 to the date, toward zero.
    static int GetDateIndex(const eng::DateTime& date);
    // The number of the date's daily puzzle and its level asset path.
    static int GetPuzzleNumber(const eng::DateTime& date);
    static std::string GetPuzzlePath(const eng::DateTime& date);
    // The short month name (jan ... dec) in the current language; "" (logged) outside 1..12.
    static std::string GetMonthName(int month);
    // The long month name (january ... december).
    static std::string GetLongMonthName(int month);

    bool IsDataDirty() const { return _isDataDirty; }
    std::string TypeName() const override { return "DailyChallengeController"; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void VerifyData();
    DailyChallengeMonthData* FindMonth(int year, int month);

    std::optional<::DailyChallengeData> _dailyChallengeData;
    bool _isDataDirty = false;
};
