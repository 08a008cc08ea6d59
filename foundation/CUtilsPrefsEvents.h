// CUtils: stored achievements and claims, daily quests, the piggy bank, timed events, install
// and attribution data and analytics flags. Keys, types and defaults are a persisted format.
#pragma once
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "events/QuestEventDaily.h"
#include "foundation/EventTracking.h"
#include "foundation/HistoryUser.h"
#include "foundation/PrefsTable.h"

// One row per simple value: getter, setter, stored key, type and default. The list is expanded
// twice below, for the declarations and for EventPrefsRows, so a row added here reaches both. Keys
// must keep their exact spelling, "to_seting_att" included, because a corrected key would no
// longer find the saved value. Group notes use block comments, since a line comment would swallow
// the rows joined to it by the backslashes. Every row but the last needs its backslash.
// TimePauseGameCountDown gives the same name for getter and setter, so the two are overloads told
// apart by their parameter.
#define WV_CUTILS_PREFS_EVENTS(C)                                                                                 \
    /* lifetime achievements and their claims */                                                                  \
    C(GetFirstGuideAchievement, SetFirstGuideAchievement, "FirstGuideAchievement", Bool, false)                   \
    C(GetIsClaimAchivementCompleteFiveTeenLevelInDay, SetIsClaimAchivementCompleteFiveTeenLevelInDay,             \
      "IsClaimAchivementCompleteFiveTeenLevelInDay", Bool, false)                                                 \
    C(GetIsClaimAchivementDailyActiveUserSevenDay, SetIsClaimAchivementDailyActiveUserSevenDay,                   \
      "IsClaimAchivementDailyActiveUserSevenDay", Bool, false)                                                    \
    C(GetIsClaimAchivementShareInDay, SetIsClaimAchivementShareInDay, "IsClaimAchivementShareInDay", Bool, false) \
    C(GetIsClaimAchivementCompleteActionOpenedFeedBack, SetIsClaimAchivementCompleteActionOpenedFeedBack,         \
      "IsClaimAchivementCompleteActionOpenedFeedBack", Bool, false)                                               \
    C(GetIsClaimAchievementPurchase, SetIsClaimAchievementPurchase, "IsClaimAchievementPurchase", Bool, false)    \
    C(GetIsClaimAchievementNotification, SetIsClaimAchievementNotification, "IsClaimAchievementNotification",     \
      Bool, false)                                                                                                \
    C(GetIsClaimAchievementAllowTracking, SetIsClaimAchievementAllowTracking, "IsClaimAchievementAllowTracking",  \
      Bool, false)                                                                                                \
    C(GetIsClaimAchievementInstallQAB, SetIsClaimAchievementInstallQAB, "IsClaimAchievementInstallQAB", Bool, false) \
    C(GetIsClaimAchievementInstallQEJ, SetIsClaimAchievementInstallQEJ, "IsClaimAchievementInstallQEJ", Bool, false) \
    C(GetIsClaimAchievementInstallQAY, SetIsClaimAchievementInstallQAY, "IsClaimAchievementInstallQAY", Bool, false) \
    C(GetIsClaimAchievementInstallQOB, SetIsClaimAchievementInstallQOB, "IsClaimAchievementInstallQOB", Bool, false) \
    C(GetIsClaimAchievementInstallQEK, SetIsClaimAchievementInstallQEK, "IsClaimAchievementInstallQEK", Bool, false) \
    C(GetIsClaimAchievementInstallQNU, SetIsClaimAchievementInstallQNU, "IsClaimAchievementInstallQNU", Bool, false) \
    C(GetIsClaimAchievementInstallQYA, SetIsClaimAchievementInstallQYA, "IsClaimAchievementInstallQYA", Bool, false) \
    C(GetIsClaimAchievementInstallQLO, SetIsClaimAchievementInstallQLO, "IsClaimAchievementInstallQLO", Bool, false) \
    C(GetIsClaimAchievementInstallQUN, SetIsClaimAchievementInstallQUN, "IsClaimAchievementInstallQUN", Bool, false) \
    /* daily quests */                                                                                            \
    C(GetIsShowFirstGuildeQuest, SetIsShowFirstGuildeQuest, "IsShowFirstGuildeQuest", Bool, false)                \
    /* piggy bank */                                                                                              \
    C(GetOpenEventPiggyBank, SetOpenEventPiggyBank, "open_event_piggybank", Bool, false)                          \
    C(GetNumOpenPiggyBank, SetNumOpenPiggyBank, "num_open_piggybank", Int, -1)                                    \
    C(GetFirstFullPiggyBank, SetFirstFullPiggyBank, "first_full_piggybank", Bool, false)                          \
    C(GetFirstIntroPiggyBank, SetFirstIntroPiggyBank, "first_intro_piggybank", Bool, false)                       \
    C(GetIsBuyedPiggyBankEvent, SetIsBuyedPiggyBankEvent, "IsBuyedPiggyBankEvent", Bool, false)                   \
    C(GetLevelShowMaxOut, SetLevelShowMaxOut, "level_show_max_out", Int, 0)                                       \
    C(GetCountShowMaxOut, SetCountShowMaxOut, "count_show_max_out", Int, 0)                                       \
    C(GetTimeEndPiggyBank, SetTimeEndPiggyBank, "time_end_piggy_bank", Text, "")                                  \
    /* timed events */                                                                                            \
    C(GetDateTimeAcornUsingHint, SetDateTimeAcornUsingHint, "DateTimeAcornUsingHint", Text, "timeShow")           \
    C(GetDateTimeAcornUsingPickUp, SetDateTimeAcornUsingPickUp, "DateTimeAcornUsingPickUp", Text, "timeShow")     \
    C(GetDateTimeAcornUsingPowUp, SetDateTimeAcornUsingPowUp, "DateTimeAcornUsingPowUp", Text, "timeShow")        \
    C(GeTimeCountDownEvent, SeTimeCountDownEvent, "timeCountDownEvent", Int, -2)                                  \
    C(TimePauseGameCountDown, TimePauseGameCountDown, "TimePauseGameCountDown", Long, -1)                         \
    C(GetDateTimeSaleHint, SetDateTimeSaleHint, "DateTimeSaleHint", Text, "")                                     \
    /* install, attribution and analytics */                                                                      \
    C(GetDateInstallApp, SetDateInstallApp, "date_install_app", Long, 0)                                          \
    C(GetDateInstallAppLocal, SetDateInstallAppLocal, "date_install_app_local", Long, 0)                          \
    C(GetVerInstallApp, SetVerInstallApp, "ver_install_app", Text, "")                                            \
    C(GetVerUpdatelApp, SetVerUpdatelApp, "ver_update_app", Text, "")                                             \
    C(GetTotalSessionTime, SetTotalSessionTime, "total_session_time", Int, 0)                                     \
    C(GetAfUserId, SetAfUserId, "af_user_id", Text, "")                                                           \
    C(GetConversionData, SetConversionData, "conversion_data", Text, "")                                          \
    C(GetSearchAdsAttribution, SetSearchAdsAttribution, "search_ads_attribution", Text, "")                       \
    C(GetIDFA, SetIDFA, "idfa", Text, "")                                                                         \
    C(GetUserIdFB, SetUserIdFB, "user_id_fb", Text, "")                                                           \
    C(GetLevelFunnel, SetLevelFunnel, "data_level_funnel", Text, "0-0-0-0")                                       \
    C(GetOffsetDayPassLevel50, SetOffsetDayPassLevel50, "offset_day_pass_level_50", Int, -1)                      \
    C(GetLevelAchieveByDate, SetLevelAchieveByDate, "level_achieve_by_date", Text, "")                            \
    C(GetListInforLevel, SetListInforLevel, "list_infor_level", Text, "")                                         \
    C(GetLevelPassTime, SetLevelPassTime, "level_pass_time", Text, "")                                            \
    C(GetAdsTracking, SetAdsTracking, "AdsTracking", Text, "")                                                    \
    C(GetIapBill, SetIapBill, "iap_bill", Text, "")                                                               \
    C(GetIapFail, SetIapFail, "iap_fail", Text, "")                                                               \
    C(GetDataRetention, SetDataRetention, "data_retention", Text, "")                                             \
    C(GetFunnelStartLevel, SetFunnelStartLevel, "funnel_start_level", Bool, false)                                \
    C(GetGAStartLevel, SetGAStartLevel, "ga_start_level", Bool, false)                                            \
    C(GetSendEventStartLevelCurrent, SetSendEventStartLevelCurrent, "send_event_start_level_current", Bool, false) \
    C(GetGroupABTest, SetGroupABTest, "group_ab_test", Int, -1)                                                   \
    C(GetCountry, SetCountry, "country_code", Text, "")                                                           \
    C(GetInstallationsToken, SetInstallationsToken, "InstallationsToken", Text, "none")                           \
    C(GetDataATT, SetDataATT, "data_att", Text, "")                                                               \
    C(GetToSettingATT, SetToSettingATT, "to_seting_att", Bool, false)

namespace CUtils {

// Declares the accessors of the rows above. The functions written out further down are not part of
// that list, so their fixed keys are added to EventPrefsRows by hand. Keys built from a kind, day
// or count have no entry there, because their full name depends on an argument.
WV_CUTILS_PREFS_EVENTS(WV_CPREF_ROW_DECL)

inline constexpr PrefInfo EventPrefsRows[] = {
    WV_CUTILS_PREFS_EVENTS(WV_CPREF_ROW_INFO)
    PrefInfo{"GetDailyQuestItems", "DailyQuestItems", PrefType::Text, 0, ""},
    PrefInfo{"GetDailyQuestComplete", "DailyQuestComplete", PrefType::Text, 0, ""},
    PrefInfo{"GetRewardEventType", "ListRewardEventType", PrefType::Text, 0, ""},
    PrefInfo{"GetTimeShowIntroButterGarden", "time_show_intro_butter_garden", PrefType::Long, 0, nullptr},
    PrefInfo{"GetLstCocoon", "lst_cocoon", PrefType::Text, 0, ""},
    PrefInfo{"GetLstButterfliesGarden", "lst_butter_garden", PrefType::Text, 0, ""},
    PrefInfo{"GetDayQuadPrevious", "day_quad_previous", PrefType::Text, 0, ""},
    PrefInfo{"GetTimeFirstOpen", "time_first_open", PrefType::Text, 0, ""},
    PrefInfo{"IsUserSyncData", "user_sync_data", PrefType::Bool, 0, nullptr},
    PrefInfo{"GetEventTracking", "event_tracking", PrefType::Text, 0, ""},
    PrefInfo{"GetHistoryUser", "HistoryUser", PrefType::Text, 0, ""},
};

// Per-kind quest keys: "PassLevelInDay", "IndexPassLevelInWeek", "IndexQuestUnlockPassLevel",
// "ProgressPassLevelInLevel".
int GetProgressItemQuest(QuestEventDaily questEvent);
// Replaces the stored count and does not add to it, so a caller that advances a quest reads the
// progress, adds its step and writes the sum.
void SetProgressItemQuest(QuestEventDaily questEvent, int value);
// Reads 0 when nothing is stored, so a quest never touched looks the same as one standing at index
// 0.
int GetIndexItemQuest(QuestEventDaily questEvent);
// Despite "InWeek" in the key, no date is checked on either side. The index stays until it is
// overwritten, so the code that begins a new week has to reset it.
void SetIndexItemQuest(QuestEventDaily questEvent, int value);
// The default is -1, not 0 as for the other per-kind values, so a kind with nothing stored can be
// told from one whose unlock index is 0.
int GetIndexQuestUnlock(QuestEventDaily questEvent);
// Writing -1 makes the kind read as if nothing had been stored.
void SetIndexQuestUnlock(QuestEventDaily questEvent, int value);
int GetProgressQuestInLevel(QuestEventDaily questEvent);
// The value is saved like the others and survives a restart in the middle of a level. It carries
// over into the next level unless the caller writes 0.
void SetProgressQuestInLevel(QuestEventDaily questEvent, int value);
// Kind numbers joined by "-"; pieces that are not numbers are skipped.
std::vector<int> GetDailyQuestItems();
// Values must not be negative, because "-" is also the separator: {3, 7} is stored as "3-7", but
// {3, -1} becomes "3--1" and reads back with 1 in place of -1. The whole list is replaced.
void SetDailyQuestItems(const std::vector<int>& value);
// Same format as GetDailyQuestItems under its own key. Order and duplicates come back as stored,
// and an unset key gives an empty list.
std::vector<int> GetDailyQuestComplete();
// Takes the full list of completed kinds, not one more kind. To mark a single quest, append it to
// the list from GetDailyQuestComplete and pass the result.
void SetQuestComplete(const std::vector<int>& value);

// Each day has its own key, "day_show_piggybank_3" for day 3, and reads false until it is set.
bool GetDayShowPiggyBank(int idDay);
// Setting one day leaves the flags of other days alone. If day numbers are used again in a later
// round, the old flags must first be set back to false.
void SetDayShowPiggyBank(int idDay, bool value);
// The flag is kept per day number, not per calendar date, so it knows nothing of when the claim
// was made.
bool IsClaimDailyRewardDouble(int idDay);
// Records the claim only and pays nothing out. The caller has to keep the grant and this flag in
// step.
void SetClaimDailyRewardDouble(int idDay, bool value);

// Collect events in play, numbers joined by ","; unknown pieces are skipped.
std::vector<RewardEventType> GetRewardEventType();
// Replaces the whole list and keeps its order and duplicates. An empty list is stored as empty
// text, which reads back the same as a key never written.
void SetRewardEventType(const std::vector<RewardEventType>& rewardEventTypeList);
// Gives 1 January 1998 while nothing is stored, and does not store that date. A caller comparing
// it with today therefore sees an intro shown long ago.
eng::DateTime GetTimeShowIntroButterGarden();
// Stored as ticks, so the time of day is kept, unlike the day text of SetDayQuadPrevious.
void SetTimeShowIntroButterGarden(const eng::DateTime& dateTime);
// Nine cocoon counters (20 each until stored); a damaged list is repaired, never thrown on.
std::vector<int> GetLstCocoon();
// Changes one counter by reading all nine and writing them all back. An index out of range is
// moved to the nearest garden, and the value itself is stored unchecked.
void SetLstCocoon(int index, int val);
// Nine counters as well, but starting at 0, with the same padding and cutting of a damaged list.
std::vector<int> GetLstButterfliesGarden();
// Takes the full list, where SetLstCocoon takes a single entry. Pass all nine counters: a shorter
// list is stored as it is and filled with zeros at the next read.
void SetLstButterfliesGarden(const std::vector<int>& lst);
// Day of the last quad-chapter reward, stored reversed ("1|1|1990").
eng::DateTime GetDayQuadPrevious();
// Keeps the calendar day only: 5 March 2024 at 14:30 is stored as "5|3|2024" and the hour is lost.
// Compare the value read back by day, not by elapsed hours.
void SetDayQuadPrevious(const eng::DateTime& dateTime);

// Analytics moment text of the first open (UTC), stored at the first read.
std::string GetTimeFirstOpen();
bool IsUserSyncData();
// Works in one direction: it takes no argument, and no function here turns the flag off again.
void SetUserSyncData();
// One flag per count, so the events for 3 and for 5 rewards are remembered separately.
bool IsSendEventRewardCount(int numReward);
// Passing false clears the flag, so a check that relies on it lets the event for that count
// through again.
void SetSendEventRewardCount(int numReward, bool done);

// Created and stored at the first read; the live counts and version are filled on every read.
EventTracking GetEventTracking();
// Writes the record as one JSON text, so every field is replaced. Start from GetEventTracking,
// change the milestone and pass the result back, or the milestones stored earlier are lost.
void SetEventTracking(const EventTracking& eventTracking);
// The last 30 days, not stored, while nothing is stored.
HistoryUser GetHistoryUser();
// From the first call on, the stored days are returned as they are. The thirty-day window no
// longer moves with the date by itself, so the caller adds new days and drops old ones before
// storing.
void SetHistoryUser(const HistoryUser& historyUser);

}  // namespace CUtils
