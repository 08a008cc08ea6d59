/*
 * Reads and writes the stored achievements, quest, event and analytics values that need more than
 * one plain typed row. Single numbers and flags go straight to CPlayerPrefs, some under keys built
 * from a quest kind, day or count. Lists are kept as joined text, and the two tracking records as
 * JSON. Each getter turns missing or damaged text into a usable default, and some also store that
 * default at the first read. Setters replace the whole stored value, so changing part of a list or
 * record means reading it, editing it and writing it back.
 */
#include "foundation/CUtilsPrefsEvents.h"

#include <algorithm>

#include "engine/Strings.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsTime.h"
#include "foundation/ConfigController.h"
#include "foundation/MyLog.h"
#include "online/GameAnalyticsController.h"
#include "online/UserDetectController.h"

namespace CUtils {

namespace {

std::vector<std::string> Split(const std::string& text, char sep) { return eng::Strings::Split(text, sep); }

std::string Join(const std::vector<int>& v, const char* sep) { return eng::Strings::JoinInts(v, sep); }

// Yields nothing for text that is not a number and for a number outside 32 bits: "3000000000"
// parses but is above INT32_MAX, so it is refused rather than wrapped to a negative value.
std::optional<int> ToInt(const std::string& piece) {
    auto n = CPlayerPrefs::ParseInteger(piece);
    if (!n || *n < INT32_MIN || *n > INT32_MAX) return std::nullopt;
    return int(*n);
}

// Stored number lists never throw: a piece that is not a number is skipped with a log line.
std::vector<int> ReadIntList(const char* key, char sep) {
    std::vector<int> out;
    std::string text = CPlayerPrefs::GetString(key, "");
    // An unset key ends here as an empty list, so the loop below logs no skipped piece for it.
    if (text.empty()) return out;
    for (const std::string& piece : Split(text, sep)) {
        if (auto n = ToInt(piece)) out.push_back(*n);
        else MyLog::LogWarning(std::string("[Prefs] ") + key + ": skipped \"" + piece + "\"");
    }
    return out;
}

// Nine garden counters: an empty text stores the fresh list; a damaged one is padded or cut to
// nine with the fresh value so callers can always index all gardens.
std::vector<int> ReadGardenList(const char* key, int fresh) {
    constexpr size_t kGardens = 9;
    std::string text = CPlayerPrefs::GetString(key, "");
    if (text.empty()) {
        std::vector<int> list(kGardens, fresh);
        CPlayerPrefs::SetString(key, Join(list, "|"));
        return list;
    }
    std::vector<int> list = ReadIntList(key, '|');
    // The repaired list is returned but not written back, so the warning repeats on each read
    // until a setter stores a full list. SetLstCocoon does that with its next change.
    if (list.size() != kGardens) {
        MyLog::LogWarning(std::string("[Prefs] ") + key + " holds " + std::to_string(list.size()) + " counters");
        list.resize(kGardens, fresh);
    }
    return list;
}

// The text of NameOf(q) is part of the stored key, so renaming a kind cuts players off from the
// values they already saved.
std::string QuestKey(const char* before, QuestEventDaily q, const char* after) {
    return before + NameOf(q) + after;
}

const eng::DateTime kQuadDefault(1990, 1, 1);
const eng::DateTime kGardenIntroDefault(1998, 1, 1);

}  // namespace

int GetProgressItemQuest(QuestEventDaily q) { return CPlayerPrefs::GetInt(QuestKey("", q, "InDay"), 0); }
void SetProgressItemQuest(QuestEventDaily q, int v) { CPlayerPrefs::SetInt(QuestKey("", q, "InDay"), v); }
int GetIndexItemQuest(QuestEventDaily q) { return CPlayerPrefs::GetInt(QuestKey("Index", q, "InWeek"), 0); }
void SetIndexItemQuest(QuestEventDaily q, int v) { CPlayerPrefs::SetInt(QuestKey("Index", q, "InWeek"), v); }
int GetIndexQuestUnlock(QuestEventDaily q) { return CPlayerPrefs::GetInt(QuestKey("IndexQuestUnlock", q, ""), -1); }
void SetIndexQuestUnlock(QuestEventDaily q, int v) { CPlayerPrefs::SetInt(QuestKey("IndexQuestUnlock", q, ""), v); }
int GetProgressQuestInLevel(QuestEventDaily q) { return CPlayerPrefs::GetInt(QuestKey("Progress", q, "InLevel"), 0); }
void SetProgressQuestInLevel(QuestEventDaily q, int v) { CPlayerPrefs::SetInt(QuestKey("Progress", q, "InLevel"), v); }

std::vector<int> GetDailyQuestItems() { return ReadIntList("DailyQuestItems", '-'); }
void SetDailyQuestItems(const std::vector<int>& v) { CPlayerPrefs::SetString("DailyQuestItems", Join(v, "-")); }
std::vector<int> GetDailyQuestComplete() { return ReadIntList("DailyQuestComplete", '-'); }
// Writes the key GetDailyQuestComplete reads, although the two names do not match.
void SetQuestComplete(const std::vector<int>& v) { CPlayerPrefs::SetString("DailyQuestComplete", Join(v, "-")); }

bool GetDayShowPiggyBank(int idDay) { return CPlayerPrefs::GetBool("day_show_piggybank_" + std::to_string(idDay), false); }
void SetDayShowPiggyBank(int idDay, bool v) { CPlayerPrefs::SetBool("day_show_piggybank_" + std::to_string(idDay), v); }
bool IsClaimDailyRewardDouble(int idDay) {
    return CPlayerPrefs::GetBool("claim_double_daily_reward_day" + std::to_string(idDay), false);
}
void SetClaimDailyRewardDouble(int idDay, bool v) {
    CPlayerPrefs::SetBool("claim_double_daily_reward_day" + std::to_string(idDay), v);
}

std::vector<RewardEventType> GetRewardEventType() {
    std::vector<RewardEventType> out;
    std::string text = CPlayerPrefs::GetString("ListRewardEventType", "");
    if (text.empty()) return out;
    for (const std::string& piece : Split(text, ',')) {
        if (piece == "0") out.push_back(RewardEventType::BUTTERFLY);
        else if (piece == "1") out.push_back(RewardEventType::BUTTERFLY_GOLD);
        else if (piece == "2") out.push_back(RewardEventType::SAFARI_COLLECTION);
    }
    return out;
}

void SetRewardEventType(const std::vector<RewardEventType>& list) {
    std::string text;
    // Writes the enum's number and a comma for each entry, and the loop below strips the last
    // comma: numbers 0 and 2 give "0,2," and then "0,2". GetRewardEventType compares these digits
    // as text, so renumbering the enum would change what saved lists mean.
    for (RewardEventType t : list) text += std::to_string(int(t)) + ",";
    while (!text.empty() && text.back() == ',') text.pop_back();
    CPlayerPrefs::SetString("ListRewardEventType", text);
}

eng::DateTime GetTimeShowIntroButterGarden() {
    return eng::DateTime::FromTicks(CPlayerPrefs::GetLong("time_show_intro_butter_garden", kGardenIntroDefault.Ticks()));
}
void SetTimeShowIntroButterGarden(const eng::DateTime& d) { CPlayerPrefs::SetLong("time_show_intro_butter_garden", d.Ticks()); }

std::vector<int> GetLstCocoon() { return ReadGardenList("lst_cocoon", 20); }
void SetLstCocoon(int index, int val) {
    std::vector<int> list = GetLstCocoon();
    // ReadGardenList guarantees nine entries, so the upper bound is 8 and the list is never empty
    // here. An index of 12 changes the last garden and -3 the first, instead of writing outside
    // the vector.
    index = std::clamp(index, 0, int(list.size()) - 1);
    list[size_t(index)] = val;
    CPlayerPrefs::SetString("lst_cocoon", Join(list, "|"));
}
std::vector<int> GetLstButterfliesGarden() { return ReadGardenList("lst_butter_garden", 0); }
void SetLstButterfliesGarden(const std::vector<int>& lst) { CPlayerPrefs::SetString("lst_butter_garden", Join(lst, "|")); }

eng::DateTime GetDayQuadPrevious() {
    std::string text = CPlayerPrefs::GetString("day_quad_previous", "");
    if (text.empty()) {
        // Only a missing day is stored as the default. Damaged text is left in place below, and
        // each read answers with the default until SetDayQuadPrevious overwrites it.
        SetDayQuadPrevious(kQuadDefault);
        return kQuadDefault;
    }
    std::vector<std::string> parts = Split(text, '|');
    if (parts.size() != 3) return kQuadDefault;
    // The pieces run day, month, year, as ConvertDateToReversedString writes them, while IsValid
    // and the constructor take year first. "5|3|2024" must come out as 5 March.
    auto day = ToInt(parts[0]), month = ToInt(parts[1]), year = ToInt(parts[2]);
    if (!day || !month || !year || !eng::DateTime::IsValid(*year, *month, *day)) {
        MyLog::LogWarning("[Prefs] day_quad_previous is not a day: \"" + text + "\"");
        return kQuadDefault;
    }
    return eng::DateTime(*year, *month, *day);
}
void SetDayQuadPrevious(const eng::DateTime& d) { CPlayerPrefs::SetString("day_quad_previous", ConvertDateToReversedString(d)); }

std::string GetTimeFirstOpen() {
    std::string text = CPlayerPrefs::GetString("time_first_open", "");
    if (text.empty()) {
        text = ConvertDateTimeFunnelD0(eng::Clock::UtcNow());
        CPlayerPrefs::SetString("time_first_open", text);
    }
    return text;
}

bool IsUserSyncData() { return CPlayerPrefs::GetBool("user_sync_data", false); }
void SetUserSyncData() { CPlayerPrefs::SetBool("user_sync_data", true); }

bool IsSendEventRewardCount(int n) { return CPlayerPrefs::GetBool("send_event_rw_count_" + std::to_string(n), false); }
void SetSendEventRewardCount(int n, bool done) { CPlayerPrefs::SetBool("send_event_rw_count_" + std::to_string(n), done); }

// Builds the record in two layers: the stored or fresh base first, then the live counts and
// version on top. Values stored for the live fields are therefore replaced on every read and never
// reach the caller.
EventTracking GetEventTracking() {
    std::string text = CPlayerPrefs::GetString("event_tracking", "");
    std::optional<EventTracking> stored;
    if (!text.empty()) {
        stored = EventTracking::FromJson(text);
        // The next milestone writes a whole record: the damaged one is kept aside first.
        if (!stored) {
            MyLog::LogError("[Prefs] event_tracking is not a record; starting a fresh one");
            SetAsideRecord("event_tracking");
        }
    }
    EventTracking e;
    if (stored) {
        e = *stored;
    } else {
        e.userId = GameAnalyticsController::GetAfUserId();
        e.versionInstall = GetVerInstallApp();
        e.geo = GetCountry();
        // These milestones are texts, and "0" is their starting value. Only a fresh record gets
        // it, so milestones already stored are kept.
        for (auto* f : {&e.Reach_lv15_D0, &e.Reach_lv21_D0, &e.Reach_lv25_D0, &e.Reach_lv35_D0, &e.Reach_lv45_D0,
                        &e.Reach_lv75, &e.Reach_lv100, &e.Reach_lv150, &e.SStime10m, &e.Rw_count_3_D0,
                        &e.Open_Spindialog_2times_2days, &e.ClickBuy_Cancel, &e.Rw_count_5_D0})
            *f = "0";
        e.Collect_Daily_Rw_1st = "";
        // Only a player with no record gets one stored here. After damage the fresh record stays
        // in memory until the next SetEventTracking. The write comes before the live fields are
        // filled, so they are not part of this first stored copy.
        if (text.empty()) SetEventTracking(e);
    }
    int levelMax = ConfigController::instance ? ConfigController::instance->levelMaxReached : 0;
    // levelMaxReached counts from zero, so one is added for the reported number: index 0 is "1"
    // and index 173 is "174". Without a ConfigController the record also says "1".
    e.levelMax = std::to_string(levelMax + 1);
    e.interCount = std::to_string(UserDetectController::TotalInterView());
    e.rewardCount = std::to_string(UserDetectController::TotalViewReward());
    e.iapRev = CPlayerPrefs::FormatFloat(UserDetectController::TotalRevIAP());
    e.currentVersion = GameAnalyticsController::AppVersion();
    return e;
}

void SetEventTracking(const EventTracking& e) { CPlayerPrefs::SetString("event_tracking", e.ToJson()); }

HistoryUser GetHistoryUser() {
    std::string text = CPlayerPrefs::GetString("HistoryUser", "");
    if (!text.empty()) {
        if (auto h = HistoryUser::FromJson(text)) return *h;
        MyLog::LogError("[Prefs] HistoryUser is not a record; reading the last 30 days as fresh");
        SetAsideRecord("HistoryUser");
    }
    HistoryUser h;
    eng::DateTime now = eng::Clock::Now();
    // Counting from -29 to 0 gives thirty entries, oldest first and today last, each with two zero
    // counters. On 03/30/2024 the first entry is 03/01/2024.
    for (int i = -29; i <= 0; ++i) h.statusDays.push_back({now.AddDays(i).Format("MM/dd/yyyy"), 0, 0});
    return h;
}

void SetHistoryUser(const HistoryUser& h) { CPlayerPrefs::SetString("HistoryUser", h.ToJson()); }

}  // namespace CUtils
