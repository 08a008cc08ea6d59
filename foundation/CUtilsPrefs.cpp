/*
 * Reads and writes the stored values that need more than a plain table row: side effects, keys
 * built from an argument, or texts that pack a list. Most go through CPlayerPrefs, but daily board
 * progress lives in the record of the day selected in DailyChallengeController, the language
 * choice belongs to LanguageControl, and SetAsideRecord works on the engine store directly.
 * Nothing here calls CPlayerPrefs::Save.
 */
#include "foundation/CUtilsPrefs.h"

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Strings.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/Const.h"
#include "foundation/DataBackupIOS.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "localisation/LanguageControl.h"
#include "modes/DailyChallengeController.h"

namespace CUtils {

namespace {

std::vector<std::string> SplitAll(const std::string& text, char sep) { return eng::Strings::Split(text, sep); }

std::string JoinInts(const std::vector<int>& v, const char* sep) { return eng::Strings::JoinInts(v, sep); }

// The selected daily day, or none while the daily challenge is not up.
DailyChallengeController* Daily() {
    DailyChallengeController* d = DailyChallengeController::Instance;
    if (!d) MyLog::LogWarning("[Daily] no daily challenge to keep the day's progress");
    return d;
}

}  // namespace

bool IsGameRated() { return CPlayerPrefs::GetBool("rate_game", false); }
void SetRateGame(bool rate) { CPlayerPrefs::SetBool("rate_game", rate); }
void RateGame() { SetRateGame(true); }

bool IsShowIntroHint() { return CPlayerPrefs::GetBool("show_intro_hint", false); }
void SetIsShowIntroHint(bool value) { CPlayerPrefs::SetBool("show_intro_hint", value); }

bool HasShowIntroBee() {
    // From level 38 on the stored flag is not consulted. Without a ConfigController instance the
    // flag alone decides.
    if (ConfigController::instance && ConfigController::instance->levelMaxReached > 37) return true;
    return CPlayerPrefs::GetBool("show_intro_bee", false);
}
void SetShowIntroBee() { CPlayerPrefs::SetBool("show_intro_bee", true); }

bool GetExtraWordCollectFirstTime() { return CPlayerPrefs::GetBool("extra_word_collect_first_time", false); }
void SetExtraWordCollectFirstTime(bool value) {
    CPlayerPrefs::SetBool("extra_word_collect_first_time", value);
    // The backup gets the same value, so code that writes the key directly would leave the two out
    // of step.
    DataBackupIOS::SetFirstExtraword(value);
}

// The stored flag means "already created" and is inverted here, so an absent or unreadable entry
// counts as the first time.
bool IsFirstInitDictionary() { return !CPlayerPrefs::GetBool("first_init_dictionary", false); }
void SetFirstInitDictionary() { CPlayerPrefs::SetBool("first_init_dictionary", true); }

int GetLevelEventGameNext() { return CPlayerPrefs::GetInt("level_event_game_next", 0); }
void SetLevelEventGameNext(int value) {
    CPlayerPrefs::SetInt("level_event_game_next", value);
    MyLog::Log("[EventGame] LevelEventGameNext: " + std::to_string(value));
}

int GetIDLanguage() { return LanguageControl::GetStoredChoice(); }
void SetIDLanguage(int id) { LanguageControl::SetStoredChoice(id); }

void ClearDataLevelProgress() { SetDataLevelProgress(""); }
void ClearDataVipLevelProgress() { SetDataVipLevelProgress(""); }

std::string GetDataLevelProgressDaily() {
    DailyChallengeController* d = Daily();
    if (!d) return "";
    DailyChallengeDayData day = d->GetDayData(d->IndexDayClick);
    switch (LanguageControl::CurrentId()) {
        case 2: return day.dlGe;
        case 1: return day.dlFr;
        default: return day.dl;
    }
}

void SetDataLevelProgressDaily(const std::string& text) {
    DailyChallengeController* d = Daily();
    if (!d) return;
    // `day` is a local value: the new text reaches the record only through Save() below. Starting
    // from the whole day carries the other languages' fields along unchanged.
    DailyChallengeDayData day = d->GetDayData(d->IndexDayClick);
    switch (LanguageControl::CurrentId()) {
        case 0: day.dl = text; break;
        case 1: day.dlFr = text; break;
        case 2: day.dlGe = text; break;
        // An id without a field of its own leaves before Save(), so no other language's progress
        // is overwritten.
        default: return;
    }
    day.Save();
}

// The old key is what earlier versions wrote; the progress itself lives in the day record,
// so clearing must empty that too or a cleared board comes back on the next load.
void ClearDataLevelProgressDaily() {
    // The old key is emptied even when no daily challenge is up. Instance is then tested directly,
    // so that ordinary case does not log the warning Daily() gives.
    CPlayerPrefs::SetString("level_progress_daily", "");
    // Only a day that holds progress is rewritten, so clearing never adds empty day records.
    if (DailyChallengeController::Instance && !GetDataLevelProgressDaily().empty()) SetDataLevelProgressDaily("");
}

void SetAnswerProgress(const std::string& answer) {
    // On any other level the call is dropped without a sign to the caller, so replaying an old
    // level cannot overwrite the answers kept for the newest one.
    if (Prefs::IsLastLevel()) CPlayerPrefs::SetString("answer_progress", answer);
}

std::vector<std::string> GetAnswerProgress() {
    std::string text = CPlayerPrefs::GetString("answer_progress", "");
    if (text.empty()) return {};
    return SplitAll(text, '|');
}

// Two separately stored flags, either of which is enough: clearing "remove_ads" does not bring ads
// back while "no_ads" is set.
bool IsAdsRemoved() { return IsOnlyAdsRemoved() || IsNoAds(); }

// The key ends in the enum's number, so renumbering VideoRewardType would attach stored counts to
// other rewards.
int GetRewardCapping(VideoRewardType t) { return CPlayerPrefs::GetInt("reward_capping_" + std::to_string(int(t)), 0); }
void SetRewardCapping(VideoRewardType t, int value) {
    CPlayerPrefs::SetInt("reward_capping_" + std::to_string(int(t)), value);
}

bool IsBuySuperSale() { return CPlayerPrefs::GetBool("buy_super_sale", false); }
void SetBuySuperSale() { CPlayerPrefs::SetBool("buy_super_sale", true); }

// saleEvent is the whole key for both the off time and the next time, so the two need different
// names; one name would make them share an entry. The intro flag and the purchase count add
// suffixes of their own.
std::string GetTimeOffSale(const std::string& saleEvent) { return CPlayerPrefs::GetString(saleEvent, ""); }
void SetTimeOffSale(const std::string& saleEvent, const std::string& dateTime) { CPlayerPrefs::SetString(saleEvent, dateTime); }
std::string GetTimeNextSale(const std::string& saleEvent) { return CPlayerPrefs::GetString(saleEvent, ""); }
void SetTimeNextSale(const std::string& saleEvent, const std::string& dateTime) { CPlayerPrefs::SetString(saleEvent, dateTime); }
bool GetShowIntroSale(const std::string& saleEvent) { return CPlayerPrefs::GetBool(saleEvent + "_show_intro", false); }
void SetShowIntroSale(const std::string& saleEvent, bool value) { CPlayerPrefs::SetBool(saleEvent + "_show_intro", value); }
int GetNumCanBuySalePack(const std::string& saleEvent) { return CPlayerPrefs::GetInt(saleEvent + "_num_can_buy", 0); }
void SetNumCanBuySalePack(const std::string& saleEvent, int value) {
    CPlayerPrefs::SetInt(saleEvent + "_num_can_buy", value);
}

void ClearDataSpecialSale() {
    for (const char* key : {"TimeNextShowSpecialSale", "TimeOffSpecialSale"})
        if (CPlayerPrefs::HasKey(key)) CPlayerPrefs::DeleteKey(key);
}

// A damaged text never throws: pieces that are not numbers are skipped with a log line and
// landmarks the text lacks read as empty, so the map always has every landmark.
std::map<int, std::vector<int>> GetLevelDone() {
    const int landmarks = int(Const::LEVEL_IN_ONE_PROCESS_MINI_GAMES.size());
    std::map<int, std::vector<int>> out;
    // Indexing creates the empty list, so callers find every landmark even when the text is empty
    // or short.
    for (int i = 0; i < landmarks; ++i) out[i];
    std::string text = CPlayerPrefs::GetString("level_donee", "");
    if (text.empty()) return out;
    std::vector<std::string> groups = SplitAll(text, '_');
    if (int(groups.size()) != landmarks)
        MyLog::LogWarning("[MiniGame] level_donee has " + std::to_string(groups.size()) + " landmark groups");
    // Bounded on both sides: groups beyond the known landmarks are ignored, and landmarks beyond
    // the stored groups keep their empty lists.
    for (int i = 0; i < landmarks && i < int(groups.size()); ++i) {
        // An empty group means nothing finished at that landmark, which is normal and must not be
        // logged as damage.
        if (groups[i].empty()) continue;
        for (const std::string& piece : SplitAll(groups[i], '|')) {
            auto n = CPlayerPrefs::ParseInteger(piece);
            // The range is tested on the 64-bit value before narrowing, so 3000000000 is skipped
            // rather than turned into another level number.
            if (n && *n >= INT32_MIN && *n <= INT32_MAX) out[i].push_back(int(*n));
            else MyLog::LogWarning("[MiniGame] level_donee: skipped \"" + piece + "\"");
        }
    }
    return out;
}

void SetLevelDone(const std::map<int, std::vector<int>>& lstLevel) {
    const int landmarks = int(Const::LEVEL_IN_ONE_PROCESS_MINI_GAMES.size());
    std::string text;
    for (int i = 0; i < landmarks; ++i) {
        auto it = lstLevel.find(i);
        // The separator is written even for a landmark without levels, because a group's position
        // is its landmark index. With three landmarks, levels 4 and 7 at landmark 0 give "4|7__".
        // Map keys outside the landmark range are not stored.
        if (i) text += "_";
        if (it != lstLevel.end()) text += JoinInts(it->second, "|");
    }
    CPlayerPrefs::SetString("level_donee", text);
}

// The default is computed at each call and not stored, so until an end time is set the result
// moves along with the clock.
int64_t TimeWhenMiniGameFinished() { return CPlayerPrefs::GetLong("minigame_endtime", eng::Clock::Now().Ticks()); }
void TimeWhenMiniGameFinished(int64_t ticks) { CPlayerPrefs::SetLong("minigame_endtime", ticks); }

// Resets the progress counters and puts the change count back to 3, its table default. The
// finished levels, the end time and the running flag are left alone.
void ReloadMiniGame() {
    SetProcessMiniGame(0);
    SetCurrentProcessMiniGame(0);
    SetLevelCurrentProcessMiniGame(0);
    SetCurrentLandmarkMiniGame(0);
    SetNumCurrentChangeMiniGame(3);
    Prefs::IsPushEndTrivia(true);
}

void ClearDataEventOld() {
    for (const char* key : {"start_event_haloween", "start_event_thanksgiving", "claim_reward_thanksgiving"})
        if (CPlayerPrefs::HasKey(key)) CPlayerPrefs::DeleteKey(key);
}

void SetAsideRecord(const std::string& key) {
    auto& store = eng::PrefStore::Instance();
    auto stored = store.TextOf(key);
    if (!stored) return;
    std::string aside = key + ".unreadable";
    // Tries "<key>.unreadable", then the endings 2 to 9, nine places in all, and stops at the
    // first free one. Comparing each occupied place with the text keeps repeated calls for the
    // same damaged record from using up the places.
    for (int n = 2; store.HasKey(aside); ++n) {
        if (store.TextOf(aside) == stored) return;  // this very text is kept already
        if (n > 9) {
            eng::Log::Error("[Prefs] the record \"" + key + "\" does not parse; older copies fill every place aside");
            return;
        }
        aside = key + ".unreadable" + std::to_string(n);
    }
    std::string copy(*stored);
    // Written through the engine store because CPlayerPrefs::SetString would encipher the text
    // again, and the copy would no longer match the entry as stored. The original entry stays;
    // replacing it is left to the caller.
    store.SetString(aside, copy);
    eng::Log::Error("[Prefs] the record \"" + key + "\" does not parse; kept aside as \"" + aside + "\"");
}

}  // namespace CUtils
