/*
 * Holds the daily challenge record in memory, between the text in Prefs and the code that uses it.
 * The text is parsed on first use or by ReloadData. GetDayData and GetMonthData hand out copies,
 * and changes come back through SetDayData and SetMonthData, which mark the record dirty and save
 * it. A save without changes does nothing, so pause, quit and destruction can each ask for one.
 * The remaining methods work out reached gift targets, puzzle numbers and month names.
 */
#include "modes/DailyChallengeController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "foundation/CUtilsPrefs.h"
#include "foundation/Const.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"
#include "shell/DialogControllerNew.h"

namespace {
// Keys for the language table, not display text. "may" is the key of the long name, so the short
// one is may2.
constexpr const char* kShortMonths[] = {"jan", "feb", "mar", "apr", "may2", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
constexpr const char* kLongMonths[] = {"january", "february", "march",     "april",   "may",      "june",
                                       "july",    "august",   "september", "october", "november", "december"};

// The empty test is needed because all_of is true for an empty range, and a day without board data
// would count as solved.
bool AllShown(const std::string& level) {
    return !level.empty() && std::all_of(level.begin(), level.end(), [](char ch) { return ch == '1'; });
}
}  // namespace

void DailyChallengeController::Awake() {
    if (Instance && Instance != this) {
        node()->Destroy();  // the first keeper holds the unsaved changes
        return;
    }
    Instance = this;
}

void DailyChallengeController::OnDestroy() {
    // A duplicate removed by Awake ends here, so it neither saves nor clears the pointer to the
    // first keeper.
    if (Instance != this) return;
    SaveDailyChallengeData();
    Instance = nullptr;
}

void DailyChallengeController::OnApplicationPause(bool paused) {
    if (paused) SaveDailyChallengeData();
}

void DailyChallengeController::OnApplicationQuit() { SaveDailyChallengeData(); }

::DailyChallengeData& DailyChallengeController::DailyChallengeData() {
    // Loads on first use, for callers that come before Init. This path does not run VerifyData.
    if (!_dailyChallengeData) _dailyChallengeData = ConvertJsonToDailyChallengeData(Prefs::DailyChallengeData());
    return *_dailyChallengeData;
}

void DailyChallengeController::Init() {
    IndexDayComplete.reset();
    IndexDayClick = eng::Clock::Now().Date();
    ReloadData();
}

void DailyChallengeController::ReloadData() {
    const std::string text = Prefs::DailyChallengeData();
    // VerifyData writes the record back at once: one that does not parse is kept aside first.
    if (!text.empty()) {
        // Parsing with exceptions off turns bad text into a value that is not an object, so broken
        // text and JSON without either month key are both set aside.
        auto j = nlohmann::json::parse(text, nullptr, false);
        if (!j.is_object() || (!j.contains("md") && !j.contains("MonthDatas"))) CUtils::SetAsideRecord("DailyChallengeData");
    }
    _dailyChallengeData = ConvertJsonToDailyChallengeData(text);
    VerifyData();
}

::DailyChallengeData DailyChallengeController::ConvertJsonToDailyChallengeData(const std::string& text) {
    return DailyChallengeJson::Parse(text);
}

void DailyChallengeController::VerifyData() {
    for (auto& [y, months] : DailyChallengeData().md)
        for (auto& [m, month] : months)
            for (auto& day : month.dd)
                // A board with every cell shown was solved but never marked.
                if (day.c || AllShown(day.GetDataLevel())) day.SetCompleted();
    // Set even when no day changed, so each call writes the record back.
    _isDataDirty = true;
    SaveDailyChallengeData();
}

// Points into the live record, so do not keep the result across a reload. A missing year or month
// gives null and is not created.
DailyChallengeMonthData* DailyChallengeController::FindMonth(int year, int month) {
    auto& md = DailyChallengeData().md;
    auto y = md.find(year);
    if (y == md.end()) return nullptr;
    auto m = y->second.find(month);
    return m == y->second.end() ? nullptr : &m->second;
}

// A month without an entry comes back as a fresh one, which is not stored until it is passed to
// SetMonthData.
DailyChallengeMonthData DailyChallengeController::GetMonthData(int year, int month) {
    if (auto* m = FindMonth(year, month)) return *m;
    DailyChallengeMonthData fresh;
    fresh.y = year;
    fresh.moy = month;
    return fresh;
}

void DailyChallengeController::SetMonthData(const DailyChallengeMonthData& month) {
    // Creates the year and month entries if missing and replaces the whole month, so pass a
    // complete one.
    DailyChallengeData().md[month.y][month.moy] = month;
    _isDataDirty = true;
    // Each change goes to the store and from there to disk within 2 s, not only at quit.
    SaveDailyChallengeData();
    if (DialogControllerNew::instance) DialogControllerNew::instance->SaveData(true);
}

// Compares the full date value including the time of day, whereas SetDayData matches on the date
// alone.
DailyChallengeDayData DailyChallengeController::GetDayData(const eng::DateTime& date) {
    if (auto* m = FindMonth(date.Year(), date.Month()))
        for (auto& d : m->dd)
            if (d.DateTime == date) return d;
    DailyChallengeDayData fresh;
    fresh.DateTime = date;
    return fresh;
}

// Tells a stored day from the fresh one that GetDayData returns for an unknown date.
bool DailyChallengeController::HasDayData(const eng::DateTime& date) {
    if (auto* m = FindMonth(date.Year(), date.Month()))
        for (auto& d : m->dd)
            if (d.DateTime == date) return true;
    return false;
}

void DailyChallengeController::SetDayData(const DailyChallengeDayData& day) {
    DailyChallengeMonthData month = GetMonthData(day.DateTime.Year(), day.DateTime.Month());
    auto it = std::find_if(month.dd.begin(), month.dd.end(),
                           [&](const DailyChallengeDayData& d) { return d.DateTime.Date() == day.DateTime.Date(); });
    // Worked out before the merge overwrites it->c. It is true just on the step to completed, so
    // storing a won day again does not trigger the immediate save below.
    const bool completing = day.c && (it == month.dd.end() || !it->c);
    if (it == month.dd.end()) {
        month.dd.push_back(day);
    } else {
        // Gift lines and retry dates of the stored day stay as they are.
        it->c = day.c;
        it->ti = day.ti;
        it->ia = day.ia;
        // Copies field by field through member pointers. A new field of the day record has to be
        // added here, or its changes are lost for days already stored.
        for (auto f : {&DailyChallengeDayData::ic, &DailyChallengeDayData::icFr, &DailyChallengeDayData::icGe,
                       &DailyChallengeDayData::icSp, &DailyChallengeDayData::icPo, &DailyChallengeDayData::icJp})
            (*it).*f = day.*f;
        for (auto f : {&DailyChallengeDayData::dl, &DailyChallengeDayData::dlFr, &DailyChallengeDayData::dlGe,
                       &DailyChallengeDayData::dlSp, &DailyChallengeDayData::dlPo, &DailyChallengeDayData::dlJp})
            (*it).*f = day.*f;
    }
    SetMonthData(month);
    // A won day is on disk at once, like a won level.
    if (completing && DialogControllerNew::instance) DialogControllerNew::instance->SaveData(false);
}

void DailyChallengeController::SaveDailyChallengeData() {
    if (!_isDataDirty || !_dailyChallengeData) return;
    Prefs::DailyChallengeData(DailyChallengeJson::Compact(*_dailyChallengeData));
    _isDataDirty = false;
}

void DailyChallengeController::SetData() {
    ReloadData();
    for (auto& [y, months] : DailyChallengeData().md)
        for (auto& [m, month] : months) {
            // NumCanClaimGift looks this month up again in the live record, so it sees the days
            // before the erase below.
            month.sc = NumCanClaimGift(y, m);
            std::erase_if(month.dd, [](const DailyChallengeDayData& d) { return !d.c; });
        }
    // Written straight to Prefs, past the dirty flag. The reload then parses this text, and
    // VerifyData writes it back in the Compact form.
    Prefs::DailyChallengeData(DailyChallengeJson::Full(DailyChallengeData()));
    ReloadData();
}

// Stops at the first target not reached, so the targets must be in rising order. If they were 5,
// 10 and 20, a month with 12 items would give 2.
int DailyChallengeController::NumCanClaimGift(int year, int month) {
    int s = GetMonthData(year, month).GetItemCollected();
    int n = 0;
    for (int target : Const::TARGET_REWARD_DAILY_CHALLENGE) {
        if (s < target) break;
        ++n;
    }
    return n;
}

// An id of -1 accepts any reached target from index sc on; another id asks for that one alone. If
// the targets were 5, 10 and 20, with sc at 1 and 12 items, id 1 gives true and ids 0 and 2 give
// false.
bool DailyChallengeController::CanClaimGiftDaily(int year, int month, int id) {
    DailyChallengeMonthData m = GetMonthData(year, month);
    const auto& targets = Const::TARGET_REWARD_DAILY_CHALLENGE;
    if (m.sc >= int(targets.size())) return false;
    int s = m.GetItemCollected();
    for (int i = std::max(m.sc, 0); i < int(targets.size()); ++i)
        if (s >= targets[size_t(i)] && (id == -1 || id == i)) return true;
    return false;
}

int DailyChallengeController::TotalLevelCompletedOf(const std::string& text) {
    return text.empty() ? 0 : DailyChallengeJson::Parse(text).GetTotalLevelCompleted();
}

// Integer division drops the part of a day: 36 hours after the start gives 1.
int DailyChallengeController::GetDateIndex(const eng::DateTime& date) {
    return int((date - Const::DATE_START_DAILY_CHALLENGE).Ticks() / eng::TimeSpan::TicksPerDay);
}

// Starts again at 0 after the last level. The date must not lie before the start, since % would
// keep the minus sign.
int DailyChallengeController::GetPuzzleNumber(const eng::DateTime& date) {
    return GetDateIndex(date) % Const::TOTAL_LEVEL_DAILY_ENGLISH;
}

std::string DailyChallengeController::GetPuzzlePath(const eng::DateTime& date) {
    return "DailyPuzzle/World_0/SubWorld_0/Level_" + std::to_string(GetPuzzleNumber(date));
}

// Months count from 1. A number outside 1 to 12 is logged and gives an empty name;
// GetLongMonthName does the same without logging.
std::string DailyChallengeController::GetMonthName(int month) {
    if (month < 1 || month > 12) {
        MyLog::LogError("[Daily] no month " + std::to_string(month));
        return "";
    }
    return DataMultiLanguage::Get(kShortMonths[month - 1], LanguageControl::CurrentId());
}

std::string DailyChallengeController::GetLongMonthName(int month) {
    if (month < 1 || month > 12) return "";
    return DataMultiLanguage::Get(kLongMonths[month - 1], LanguageControl::CurrentId());
}
