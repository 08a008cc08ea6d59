// CUtils: stored player and tutorial flags, board progress and scores, day-cycle stamps, ads and
// rewarded-video counters, sales and deals, and the trivia mini game. Keys, types and defaults
// are a persisted format. Accessors never flush; the day-cycle keeper does.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "foundation/ConfigController.h"
#include "foundation/PrefsTable.h"

#define WV_CUTILS_PREFS_PLAYER(C)                                                                        \
    /* player and tutorial flags */                                                                      \
    C(IsFirstPlay, SetFirstPlay, "first_play", Bool, false)                                              \
    C(IsNewUser, SetNewUser, "is_new_user", Bool, false)                                                 \
    C(IsFirstShowSpin, SetFirstShowSpin, "first_show_spin", Bool, false)                                 \
    C(IsFirstPlayDaily, SetFirstPlayDaily, "first_playDaily", Bool, false)                               \
    C(GetIsShowGuideLevelOne, SetIsShowGuideLevelOne, "ShowGuideLevelOne", Bool, false)                  \
    C(GetGuideSpin, SetGuideSpin, "guide_spin", Bool, false)                                             \
    C(GetGuideSuggestVideo, SetGuideSuggestVideo, "guide_suggest_video", Bool, false)                    \
    C(GetLevelVideoRewardBee, SetLevelVideoRewardBee, "level_rw_bee", Int, -1)                           \
    C(GetShowDialogRewardBee, SetShowDialogRewardBee, "show_dialog_reward_bee", Bool, false)             \
    C(GetShowDialogShopBee, SetShowDialogShopBee, "show_dialog_shop_bee", Bool, false)                   \
    C(GetIsShowWelcomeGiftDialog, SetIsShowWelcomeGiftDialog, "IsShowWelcomeGiftDialog", Bool, false)    \
    C(IsModeLevelHard, SetModeLevelHard, "is_mode_level_hard", Bool, false)                              \
    /* board progress and scores */                                                                      \
    C(GetDataLevelProgress, SetDataLevelProgress, "level_progress", Text, "")                            \
    C(GetDataVipLevelProgress, SetDataVipLevelProgress, "vip_level_progress", Text, "")                  \
    C(GetExtraWordProcess, SetExtraWordProcess, "extra_word_process", Text, "")                          \
    C(GetScoreThisLevel, SetScoreThisLevel, "score_this_level", Int, 0)                                  \
    C(GetScoreUser, SetScoreUser, "score_User", Int, 0)                                                  \
    C(GetLevelPointDone, SetLevelPointDone, "level_point_done", Int, 0)                                  \
    C(IsPlayedDailyPuzzle, SetIsPlayedDailyPuzzle, "is_play_daily_puzzle", Bool, false)                  \
    /* day-cycle stamps and counters */                                                                  \
    C(GetDateTime, SetDateTime, "dateTime", Text, "t")                                                   \
    C(GetDateUTC, SetDateUTC, "date_utc", Text, "")                                                      \
    C(GetDateTimeShowInter, SetDateTimeShowInter, "dateTimeShowInter", Text, "timeShow")                 \
    C(GetDateTimeBackHome, SetDateTimeBackHome, "dateTimeBackHome", Text, "timeBack")                    \
    C(GetDateTimeRemoveAdsShow, SetDateTimeRemoveAdsShow, "dateTimeRemoAdsShow", Text, "timeRemoveAdsShow") \
    C(GetCountDailyActive, SetCountDailyActive, "count_daily_active", Int, 1)                            \
    C(GetSesionCountMain, SetSesionCountMain, "session_count_main", Int, 0)                              \
    C(GetDataGoldByLevel, SetDataGoldByLevel, "data_gold_by_level", Text, "")                            \
    C(GetClearDataEventOldDone, SetClearDataEventOldDone, "clear_data_event_old_done_2", Bool, false)    \
    /* ads and rewarded videos */                                                                        \
    C(IsOnlyAdsRemoved, SetRemoveAds, "remove_ads", Bool, false)                                         \
    C(IsNoAds, SetNoAds, "no_ads", Bool, false)                                                          \
    C(GetCountInterShowInDay, SetCountInterShowInDay, "count_inter_show_in_day", Int, 0)                 \
    C(GetNumWatchVideoEndLevel, SetNumWatchVideoEndLevel, "num_watch_video_end_level", Int, 0)           \
    C(GetNumWatchVideoToday, SetNumWatchVideoToday, "num_watch_video_today", Int, 0)                     \
    C(GetCountWatchVideoRewardDaily, SetCountWatchVideoRewardDaily, "count_watch_video_reward_daily", Int, 0) \
    C(GetEngagedRWToday, SetEngagedRWToday, "engaged_rw_today", Bool, false)                             \
    C(GetEngagedISToday, SetEngagedISToday, "engaged_is_today", Bool, false)                             \
    C(GetTapIAPToday, SetTapIAPToday, "tap_iap_today", Bool, false)                                      \
    C(GetStateBuyIAPToday, SetStateBuyIAPToday, "state_buy_iap_today", Int, 0)                           \
    /* sales, deals and subscription offers */                                                           \
    C(GetTimeNextShowDoubleGoldSale, SetTimeNextShowDoubleGoldSale, "TimeNextShowDoubleGoldSale", Text, "") \
    C(GetTimeOffDoubleGoldSale, SetTimeOffDoubleGoldSale, "TimeOffDoubleGoldSale", Text, "")             \
    C(GetTimeNextShowSpecialSale, SetTimeNextShowSpecialSale, "TimeNextShowSpecialSale", Text, "")       \
    C(GetTimeOffSpecialSale, SetTimeOffSpecialSale, "TimeOffSpecialSale", Text, "")                      \
    C(GetTimeNextRemoveAdsSale, SetTimeNextRemoveAdsSale, "time_next_remove_ads_sale", Text, "")         \
    C(GetTimeEndRemoveAdsSale, SetTimeEndRemoveAdsSale, "time_end_remove_ads_sale", Text, "")            \
    C(GetTimeEndBigestSale, SetTimeEndBigestSale, "time_end_bigest_sale", Text, "")                      \
    C(GetCountShowBigestSale, SetCountShowBigestSale, "count_show_bigest_sale", Int, 0)                  \
    C(GetCountShowSuperSale, SetCountShowSuperSale, "count_show_super_sale", Int, 0)                     \
    C(NumCollectAdsDeal, NumCollectAdsDeal, "numCollectedAdsDeal", Int, 0)                               \
    C(IsBuyCoinDeal, IsBuyCoinDeal, "isBuyCoinDeal", Bool, false)                                        \
    C(IsBuyIAPDeal, IsBuyIAPDeal, "isBuyIAPDeal", Bool, false)                                           \
    C(NeedResetDailyDeal, NeedResetDailyDeal, "needResetDailyDeal", Bool, true)                          \
    C(GetFirstIAPSubscription, SetFirstIAPSubscription, "first_iap_subscription", Bool, false)           \
    C(GetDataIAPSubcription, SetDataIAPSubcription, "data_iap_subscription", Text, "")                   \
    C(GetCountShowVipReSub, SetCountShowVipReSub, "count_show_vip_re_sub", Int, 0)                       \
    C(GetResubShowToday, SetResubShowToday, "resub_show_today", Bool, false)                             \
    /* trivia mini game */                                                                               \
    C(GetProcessMiniGame, SetProcessMiniGame, "process_minigame", Int, 0)                                \
    C(GetCurrentProcessMiniGame, SetCurrentProcessMiniGame, "current_process_minigame", Int, 0)          \
    C(GetLevelCurrentProcessMiniGame, SetLevelCurrentProcessMiniGame, "level_current_process_minigame", Int, 0) \
    C(GetCurrentLandmarkMiniGame, SetCurrentLandmarkMiniGame, "current_landmark_minigame", Int, 0)       \
    C(GetNumCurrentChangeMiniGame, SetNumCurrentChangeMiniGame, "num_current_change_minigame", Int, 3)   \
    C(IsMiniGameRunning, IsMiniGameRunning, "minigame_running", Bool, false)                             \
    C(LevelWhenMinigameDone, LevelWhenMinigameDone, "level_minigame_done", Int, -1)

namespace CUtils {

WV_CUTILS_PREFS_PLAYER(WV_CPREF_ROW_DECL)

// Rows with side effects or built keys; their keys and defaults are listed here too.
inline constexpr PrefInfo PlayerPrefsRows[] = {
    WV_CUTILS_PREFS_PLAYER(WV_CPREF_ROW_INFO)
    PrefInfo{"IsGameRated", "rate_game", PrefType::Bool, 0, nullptr},
    PrefInfo{"IsShowIntroHint", "show_intro_hint", PrefType::Bool, 0, nullptr},
    PrefInfo{"HasShowIntroBee", "show_intro_bee", PrefType::Bool, 0, nullptr},
    PrefInfo{"GetExtraWordCollectFirstTime", "extra_word_collect_first_time", PrefType::Bool, 0, nullptr},
    PrefInfo{"IsFirstInitDictionary", "first_init_dictionary", PrefType::Bool, 0, nullptr},
    PrefInfo{"GetLevelEventGameNext", "level_event_game_next", PrefType::Int, 0, nullptr},
    PrefInfo{"GetIDLanguage", "ID_Language_Select", PrefType::Int, 0, nullptr},
    PrefInfo{"ClearDataLevelProgressDaily", "level_progress_daily", PrefType::Text, 0, ""},
    PrefInfo{"GetAnswerProgress", "answer_progress", PrefType::Text, 0, ""},
    PrefInfo{"IsBuySuperSale", "buy_super_sale", PrefType::Bool, 0, nullptr},
    PrefInfo{"GetLevelDone", "level_donee", PrefType::Text, 0, ""},
    PrefInfo{"TimeWhenMiniGameFinished", "minigame_endtime", PrefType::Long, 0, nullptr},
};

bool IsGameRated();
void SetRateGame(bool rate = true);
void RateGame();
bool IsShowIntroHint();
void SetIsShowIntroHint(bool value = true);
// Also true once levelMaxReached is above 37.
bool HasShowIntroBee();
void SetShowIntroBee();
bool GetExtraWordCollectFirstTime();
void SetExtraWordCollectFirstTime(bool value);
// True while the dictionary database has never been created.
bool IsFirstInitDictionary();
void SetFirstInitDictionary();
int GetLevelEventGameNext();
void SetLevelEventGameNext(int value);
// Kept in the clear in the engine store.
int GetIDLanguage();
void SetIDLanguage(int id);

void ClearDataLevelProgress();
void ClearDataVipLevelProgress();
// The selected daily-challenge day's progress in the current language's field.
std::string GetDataLevelProgressDaily();
void SetDataLevelProgressDaily(const std::string& text);
// Empties the selected day's progress in the current language (and the old key).
void ClearDataLevelProgressDaily();
// Stored only while on the newest unlocked main level.
void SetAnswerProgress(const std::string& answer);
// Split at every "|", empty pieces kept; nothing stored gives an empty list.
std::vector<std::string> GetAnswerProgress();

bool IsAdsRemoved();
int GetRewardCapping(VideoRewardType videoRewardType);
void SetRewardCapping(VideoRewardType videoRewardType, int value);

bool IsBuySuperSale();
void SetBuySuperSale();
// Timed sale packs: the sale manager's own key names.
std::string GetTimeOffSale(const std::string& saleEvent);
void SetTimeOffSale(const std::string& saleEvent, const std::string& dateTime);
std::string GetTimeNextSale(const std::string& saleEvent);
void SetTimeNextSale(const std::string& saleEvent, const std::string& dateTime);
bool GetShowIntroSale(const std::string& saleEvent);
void SetShowIntroSale(const std::string& saleEvent, bool value);
int GetNumCanBuySalePack(const std::string& saleEvent);
void SetNumCanBuySalePack(const std::string& saleEvent, int value);
void ClearDataSpecialSale();

// Trivia levels finished per landmark ("4|7__"): one list per landmark, always all of them.
std::map<int, std::vector<int>> GetLevelDone();
void SetLevelDone(const std::map<int, std::vector<int>>& lstLevel);
// Local ticks at which the mini-game window ends; now while never stored.
int64_t TimeWhenMiniGameFinished();
void TimeWhenMiniGameFinished(int64_t ticks);
void ReloadMiniGame();

// Deletes the keys of past seasonal events that are present.
void ClearDataEventOld();

// A stored record (JSON text) that does not parse: its entry is copied, exactly as stored, to
// "<key>.unreadable" before the game starts the record afresh, so rewriting it loses nothing
// for good. A copy already kept is not written over.
void SetAsideRecord(const std::string& key);

}  // namespace CUtils
