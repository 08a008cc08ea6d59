// The session keeper's clock work: creation and start, the midnight ticker, the preference flush,
// pause and resume with the return-to-home rule, the day checks, the comeback check with the
// daily reset list, the web UTC time, the logs and the install-day milestones.
#include "shell/DialogControllerNew.h"

#include "engine/Json.h"
#include "engine/web/WebConfig.h"
#include "engine/web/WebRequest.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/CUtilsScene.h"
#include "foundation/CUtilsTime.h"
#include "foundation/DialogController.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Timer.h"
#include "online/AdsController.h"
#include "online/FirebaseAnalyticsController.h"
#include "online/RealtimeDBController.h"
#include "online/RemoteValuesSeam.h"
#include "shell/MemoryManager.h"
#include "shell/ShellAnalytics.h"
#include "shell/TextFields.h"
#include "events/CollectEventManager.h"
#include "events/AchievementController.h"
#include "shop/Purchaser.h"

namespace Clock = eng::Clock;
using eng::DateTime;
using eng::TimeSpan;

namespace {
using TextFields::Split;
using TextFields::ToInt;

DateTime Today() { return Clock::Now().Date(); }

// The "dateTime" day text as a date; nothing when it is not three numbers of a real date.
std::optional<DateTime> ParseDay(const std::string& text) {
    // The fields run year, month, day: "2024|5|3" is 3 May 2024. A wrong field count, a field that
    // is not a number and an impossible date all end in nullopt, so callers have one failure to
    // handle.
    auto parts = Split(text, '|');
    int f[3];
    if (parts.size() != 3) return std::nullopt;
    for (int i = 0; i < 3; ++i)
        if (!ToInt(parts[i], f[i])) return std::nullopt;
    if (!DateTime::IsValid(f[0], f[1], f[2])) return std::nullopt;
    return DateTime(f[0], f[1], f[2]);
}

// The parts are not zero-padded, so 3 May 2024 gives "2024-5-3". That is enough for
// CheckNewDayUTC, which only tests for equality; the text does not sort in date order.
std::string UtcDayText() {
    DateTime u = Clock::UtcNow();
    return std::to_string(u.Year()) + "-" + std::to_string(u.Month()) + "-" + std::to_string(u.Day());
}

void ShowDialog(DialogType type) {
    if (DialogController::instance) DialogController::instance->ShowDialog(type, DialogShow::REPLACE_CURRENT);
}

// Today's reward cappings, read from the stored counts even before the ads facade exists.
bool CappingLeft() {
    // The local probe stands in when no ads controller is registered, so the question can be asked
    // at any point of the start-up.
    AdsController probe;
    return (AdsController::instance ? *AdsController::instance : probe).CheckCappingDailyBonusComeback();
}

bool DialogShowing() { return DialogController::instance && DialogController::instance->IsDialogShowing(); }
}  // namespace

DialogControllerNew::DialogControllerNew() { timeStartSession = Clock::UtcNow(); }

void DialogControllerNew::Awake() {
    // The first instance stays registered. A later copy destroys its own node and returns without
    // touching the pointer.
    if (instance && instance != this) {
        node()->Destroy();
        return;
    }
    instance = this;
}

void DialogControllerNew::OnDestroy() {
    // A discarded duplicate also gets here, and must not clear the pointer to the surviving
    // instance.
    if (instance != this) return;
    instance = nullptr;
}

// The ticker comes last because its first run is due at once: nextDay must already be the coming
// midnight, or CountDownAndReset would compare the clock with an unset date. The logs are loaded
// here too, and AddIapBill and UpdateGoldByLevel do nothing until that has happened.
void DialogControllerNew::Start() {
    InitDataStart();
    InitIapBill();
    InitGoldByLevel();
    CheckNewDayUTC();
    CheckAndResetDataForNewDayUtc(false);
    nextDay = Today().AddDays(1);
    InvokeRepeating("CountDownAndReset", 0.f, 1.f, [this] { CountDownAndReset(); });
}

void DialogControllerNew::InitDataStart() {
    IsShowFeedBackQuest = false;
    IsShowFeedBackRate = false;
    timeStartSession = Clock::UtcNow();
    DateTime now = Clock::Now();
    timeNextBackHome = now.AddMinutes(RemoteValuesSeam::timeBackHome);
    // "timeBack" marks a deadline that was never stored. A real one from an earlier run is left
    // alone, so that CheckTimeBackHome can still compare against it; the field set above is
    // replaced there by the stored value.
    if (CUtils::GetDateTimeBackHome() == "timeBack") {
        CUtils::SetDateTimeBackHome(CUtils::ConvertDateTimeToString(timeNextBackHome));
        MyLog::Log("INIT DATA TIME BACK HOME DEFAUL " + CUtils::GetDateTimeBackHome());
    }
    // "timeShow" is the same kind of marker for the interstitial wait. With a stored time the
    // field is only provisionally set to now, since CheckTimeShowInter reads the stored text again
    // before it decides.
    if (CUtils::GetDateTimeShowInter() == "timeShow") {
        timeNextShowInter = now.AddMinutes(RemoteValuesSeam::periodIntertitialsActive);
        CUtils::SetDateTimeShowInter(CUtils::ConvertDateTimeToString(timeNextShowInter));
        MyLog::Log("INIT DATA TIME SHOW INTER DEFAUL " + CUtils::GetDateTimeShowInter());
    } else {
        timeNextShowInter = now;
    }
}

// ---- Ticker and midnight ----

void DialogControllerNew::CountDownAndReset() {
    // Runs once a second. The span is worked out anew from the clock each time instead of being
    // counted down, so late or skipped ticks add no error.
    remainingTime = nextDay - Clock::Now();
    if (remainingTime.TotalSeconds() <= 0) {
        // Moved on before the reset is called; otherwise the next tick would find the same
        // midnight passed and reset again.
        nextDay = Today().AddDays(1);
        CheckCanResetFromServer(true);
    }
}

void DialogControllerNew::CheckCanResetFromServer(bool isNextDay) {
    bool finalTest = ConfigController::instance && ConfigController::instance->FinalTestMode;
    // Only a real step to a new day in final-test mode takes the shortcut that skips the server.
    // Other calls pass false and let the server's time decide.
    CheckAndResetDataForNewDayUtc(isNextDay && finalTest);
    if (DialogShowing()) DialogController::instance->CloseCurrentDialog();
}

void DialogControllerNew::ResetBlackFridayPicks() {
    // An index of -1 stands for no pick yet, as distinct from item 0.
    Prefs::DailyBlackFridayFreeRwIndex(-1);
    Prefs::IsClaimDailyRewardBlackFriday(false);
    Prefs::DailyBlackFridayItemDiscountIndex(-1);
    Prefs::DailyBlackFridayItemDiscountIndex2(-1);
    Prefs::IsBuyItemDiscountBlackFriday(false);
    Prefs::IsBuyItemDiscountBlackFriday2(false);
}

void DialogControllerNew::CheckAndResetDataForNewDayUtc(bool test) {
    if (!CheckCanShowBlackFridaySale()) return;
    // The test path clears the picks at once and leaves LastTimeUtc unchanged, so a later ordinary
    // check still compares with the old day.
    if (test) {
        ResetBlackFridayPicks();
        return;
    }
    GetServerTimeUtc([](DateTime utc) {
        DateTime local = utc.ToLocal();
        DateTime last = DateTime::FromTicks(Prefs::LastTimeUtc());
        // Calendar dates are compared, not elapsed hours: from 23:50 to 00:10 the next day counts
        // as 1 and resets, while 00:10 to 23:50 on one day counts as 0. Both sides are local time,
        // because the value stored below is the converted local time, whatever the preference's
        // name says.
        if ((local.Date() - last.Date()).Days() >= 1) {
            Prefs::LastTimeUtc(local.Ticks());
            ResetBlackFridayPicks();
        }
    });
}

std::optional<DateTime> DialogControllerNew::ParseServerTime(const std::string& body) {
    auto j = eng::JsonParse(body, "server time");
    if (!j || !j->is_object()) return std::nullopt;
    const char* names[] = {"year", "month", "day", "hour", "minute", "seconds"};
    int f[6];
    for (int i = 0; i < 6; ++i) {
        auto it = j->find(names[i]);
        // One missing or non-integer field rejects the whole reply, so a partly read time never
        // reaches the callback.
        if (it == j->end() || !it->is_number_integer()) return std::nullopt;
        f[i] = int(eng::JsonGet(*j, names[i], 0));
    }
    // Checked before construction, so that numbers such as month 13 end as nullopt and not as a
    // DateTime.
    if (!DateTime::IsValid(f[0], f[1], f[2], f[3], f[4], f[5])) return std::nullopt;
    return DateTime(f[0], f[1], f[2], f[3], f[4], f[5]);
}

void DialogControllerNew::GetServerTimeUtc(std::function<void(DateTime)> callback) {
    // The reply can arrive after this component is gone. The weak token lets the handler notice
    // that without keeping the object alive.
    std::weak_ptr<const void> alive = lifetime();
    std::string url = eng::WebConfig::Url("time", "/api/time/current/zone?timeZone=UTC");
    eng::Web::GetText(url, [alive, callback](const eng::WebResponse& r) {
        if (alive.expired() || !callback) return;
        if (!r.ok) {
            MyLog::LogError("[ServerTime] " + r.error);
            // A failed request falls back to the device's own UTC clock, so the callback still
            // runs. A reply that arrives but cannot be parsed is different: it is only logged and
            // the callback is not called, which leaves the day check for a later attempt.
            callback(Clock::UtcNow());
            return;
        }
        if (auto t = ParseServerTime(r.body)) callback(*t);
        else MyLog::LogError("[ServerTime] unexpected reply");
    });
}

// ---- Preference flush ----

void DialogControllerNew::SaveData(bool maybeDelay) {
    // Three outcomes: a request without delay writes at once, the first delayable one also writes
    // at once and raises onSaveData, and further ones share a single flush. For requests at 0, 1
    // and 1.5 s the writes fall at 0 and 3 s.
    if (!maybeDelay) {
        CPlayerPrefs::Save(/*fold*/ true);
    } else if (!onSaveData) {
        onSaveData = true;
        CPlayerPrefs::Save();
    } else if (!IsInvoking("DelaySaveData")) {
        // The flush already due is not pushed back by later requests: play that never pauses
        // for 2 s would otherwise never reach disk, and a kill would lose all of it.
        Invoke("DelaySaveData", 2.f, [this] { DelaySaveData(); });
    }
}

void DialogControllerNew::DelaySaveData() {
    // Lowering the flag lets the next delayable request write immediately again.
    onSaveData = false;
    CPlayerPrefs::Save();
}

// ---- Pause, focus and resume ----

void DialogControllerNew::OnApplicationPause(bool paused) {
    if (paused) OnPause();
    else OnResume();
}

void DialogControllerNew::OnApplicationFocus(bool focused) {
    // A clock or date change can happen while the app is out of focus without a pause, so
    // regaining focus checks the day as well.
    if (focused) OnTimeChange();
}

void DialogControllerNew::OnPause() {
    MyLog::Log("[DialogControllerNew] pause");
    // OnResume measures the absence from this moment.
    timePRevious = Clock::Now();
    // Each pause restarts the interstitial wait, so returning to the app is not met by one that
    // fell due while it was away.
    CUtils::SetDateTimeShowInter(
        CUtils::ConvertDateTimeToString(Clock::Now().AddMinutes(RemoteValuesSeam::periodIntertitialsActive)));
    if (auto* quests = AchievementController::Instance) quests->StopCountTime();
    PauseResumeTail();
}

// The order matters: CheckTimeBackHome must read the deadline written at the pause before
// PauseResumeTail replaces it with a later one. Swapped, a positive timeBackHome would never send
// the player home.
void DialogControllerNew::OnResume() {
    OnTimeChange();
    if (auto* quests = AchievementController::Instance) quests->StartCountTime();
    if (CheckTimeBackHome()) {
        // A return past the deadline starts a new session; the mini-game counter below is set only
        // for a shorter absence that still reaches the given span.
        LoadHomeEndResetSession();
    } else if (Clock::Now() - timePRevious >= TimeSpan(0, 0, 5, 0)) {
        CUtils::SetNumCurrentChangeMiniGame(3);
    }
    PauseResumeTail();
}

void DialogControllerNew::PauseResumeTail() {
    // Used on both pause and resume, so the deadline runs from the latest of the two. The save is
    // immediate because a paused app may be killed before a delayed flush fires.
    CUtils::SetDateTimeBackHome(
        CUtils::ConvertDateTimeToString(Clock::Now().AddMinutes(RemoteValuesSeam::timeBackHome)));
    SaveData(false);
}

// With timeBackHome at 30, a pause at 10:00 stores 10:30: a return at 10:29 gives false, at 10:30
// or later true. If nothing was stored, a fresh deadline is written and a positive timeBackHome
// gives false.
bool DialogControllerNew::CheckTimeBackHome() {
    DateTime now = Clock::Now();
    if (CUtils::GetDateTimeBackHome() == "timeBack") {
        timeNextBackHome = now.AddMinutes(RemoteValuesSeam::timeBackHome);
        CUtils::SetDateTimeBackHome(CUtils::ConvertDateTimeToString(timeNextBackHome));
    } else {
        timeNextBackHome = CUtils::ConvertStringToDateTime(CUtils::GetDateTimeBackHome());
    }
    TimeSpan left = timeNextBackHome - now;
    MyLog::Log("TIME DURATE BACK HOME " + std::to_string(left.TotalMinutes()));
    return left.TotalSeconds() <= 0;
}

void DialogControllerNew::LoadHomeEndResetSession() {
    ResetParametersForNewSession();
    // The total is raised here and not in ResetParametersForNewSession, so calling that method
    // alone does not count as another session in this preference.
    Prefs::TotalSession(Prefs::TotalSession() + 1);
    if (DialogShowing()) DialogController::instance->CloseCurrentDialog();
    CUtils::LoadScene(1, true, false, true);
}

void DialogControllerNew::OnTimeChange() {
    // Pause and focus callbacks can both arrive for one return. The first does the work and the
    // flag swallows the rest until a frame has passed.
    if (hasReturned) return;
    hasReturned = true;
    Timer::WaitFrame(this, 1, [this] { hasReturned = false; });
    DateTime tomorrow = Today().AddDays(1);
    if (tomorrow.Date() != nextDay.Date()) {
        // False when the clock was set back. nextDay is still corrected, so the ticker aims at the
        // right midnight, but the change is not reported as a new day.
        bool isNextDay = tomorrow > nextDay;
        nextDay = tomorrow;
        CheckCanResetFromServer(isNextDay);
    }
}

// ---- New session and new day ----

void DialogControllerNew::ResetParametersForNewSession() {
    _isShowDailyRewardInsession = false;
    timeStartSession = Clock::UtcNow();
    if (auto* ads = AdsController::instance) {
        ads->removeAdsDialogShowedInThisSession = false;
        ads->numWatchVideoOnSession = 0;
    }
    if (auto* config = ConfigController::instance) {
        config->SessionId(ConfigController::RandomID(6));
        config->LevelPassThisSession = 0;
        config->IsNewUser = false;
    }
    CUtils::SetSesionCountMain(CUtils::GetSesionCountMain() + 1);
    // Without a configuration controller the unlocked level is recorded as 0.
    Prefs::LevelUnlockNow(ConfigController::instance ? ConfigController::instance->levelMaxReached : 0);
    _bigestSaleShowThisSesson = false;
    _numLevelPassOnSession = 0;
    if (ModesSeam::vipCheckForNewDayByStartOrPause) ModesSeam::vipCheckForNewDayByStartOrPause();
    if (MemoryManager::Instance) MemoryManager::Instance->OnLowMemory(false);
}

// A true result uses up the day: today is stored, so asking again on the same date gives false for
// a positive period. Callers testing several periods must therefore ask for the longest first.
bool DialogControllerNew::CheckForNewDay(float periodDay) {
    std::string stored = CUtils::GetDateTime();
    std::string today = CUtils::ConvertDateToString(Clock::Now());
    // "t" marks a player with no stored day. Today becomes the starting point and no new day is
    // reported, so a first start does not run the daily reset.
    if (stored == "t") {
        CUtils::SetDateTime(today);
        return false;
    }
    auto day = ParseDay(stored);
    if (!day) {
        // An unreadable day would block every later day change: start counting from today.
        MyLog::LogError("[DialogControllerNew] stored day is not a date, taking today: " + stored);
        CUtils::SetDateTime(today);
        return false;
    }
    // Both sides are midnights, so the difference is in whole days: stored 3 May and now 4 May
    // 00:05 gives 1, enough for a period of 1 but not of 2.
    if ((Today() - *day).TotalDays() >= periodDay) {
        CUtils::SetDateTime(today);
        return true;
    }
    return false;
}

// Differs from CheckForNewDay in three ways: a first start answers true, an elapsed period is
// reported without storing today, and an unreadable day gives false and stays stored. It can thus
// answer true repeatedly until something else, such as SetDateTimeShowDailyBonus, writes the day.
bool DialogControllerNew::CheckForNewDay_2(float periodDay) {
    std::string stored = CUtils::GetDateTime();
    if (stored == "t") {
        CUtils::SetDateTime(CUtils::ConvertDateToString(Clock::Now()));
        return true;
    }
    auto day = ParseDay(stored);
    return day && (Today() - *day).TotalDays() >= periodDay;
}

void DialogControllerNew::SetDateTimeShowDailyBonus() { CUtils::SetDateTime(CUtils::ConvertDateToString(Clock::Now())); }

void DialogControllerNew::CheckComeBackReadyStart() {
    CheckComeBackReady();
    CheckNewDayUTC();
    // On a first start CheckForNewDay reports no new day, so the reset that counts active days has
    // not run; this makes it day 1. It also restores the count after a comeback has zeroed it. It
    // has to follow CheckComeBackReady for both.
    if (Prefs::numDailyActiveAchivement() == 0 && !CUtils::GetIsClaimAchivementDailyActiveUserSevenDay())
        Prefs::numDailyActiveAchivement(1);
}

void DialogControllerNew::ShowDialogLater(DialogType type) {
    Timer::Schedule(this, 0.5f, [type] { ShowDialog(type); });
}

void DialogControllerNew::ShowDailyRewardLater(bool allowWelcomeBack) {
    Timer::Schedule(this, 0.5f, [this, allowWelcomeBack] {
        // Tested when the timer fires, not when it is set, because another dialog may have opened
        // during the half second.
        if (DialogShowing() || !CappingLeft()) return;
        if (Prefs::IsClaimWelcomebackGift()) {
            // Set only when the reward is really shown, so a blocked attempt leaves a later check
            // free to try again.
            _isShowDailyRewardInsession = true;
            ShowDialog(DialogType::DailyReward);
        } else if (allowWelcomeBack) {
            _isShowDailyRewardInsession = false;
            ShowDialog(DialogType::comeBack);
        }
    });
}

void DialogControllerNew::CheckComeBackReady() {
    _notShowDialog = false;
    ConfigController* config = ConfigController::instance;
    bool isNewUser = config && config->IsNewUser;
    // The longer gap is tested first. A gap of 3 days satisfies both periods, and asking for 1
    // first would store today and hide the comeback. When this call gives false, the stored day is
    // intact for the test of 1 below.
    if (CheckForNewDay(2)) {
        // ResetDailyData ends the streak only if the puzzle flag is down. A player who solved it
        // on the last visit and then stayed away still has it up, so the streak is cleared here
        // explicitly.
        Prefs::CountDailyStreak(0);
        CUtils::SetCountDailyActive(CUtils::GetCountDailyActive() + 1);
        ResetParametersForNewDay();
        // Must follow ResetParametersForNewDay, which adds a day. A count of 5 becomes 6 there and
        // 0 here, then 1 in CheckComeBackReadyStart.
        Prefs::numDailyActiveAchivement(0);
        Prefs::IsClaimWelcomebackGift(false);
        ResetDailyReward();
        _isShowDailyRewardInsession = false;
        ShowDialogLater(DialogType::comeBack);
        _hasSuperSaleShow = true;
        CUtils::SetCountShowSuperSale(0);
    } else {
        bool newDay = CheckForNewDay(1);
        // Still the same day with the welcome gift unclaimed: the comeback dialog is offered again
        // and nothing is reset.
        if (!Prefs::IsClaimWelcomebackGift() && !newDay) {
            ShowDialogLater(DialogType::comeBack);
            _isShowDailyRewardInsession = false;
            return;
        }
        if (!newDay) {
            // The daily reward has been shown this session, or the player is new, so only the VIP
            // reward is left to offer. If none was flagged, _notShowDialog records that this check
            // opens nothing.
            if (_isShowDailyRewardInsession || isNewUser) {
                if (!_hasColectVipReward) {
                    _notShowDialog = true;
                    return;
                }
                if (isNewUser && CUtils::IsUserSyncData()) return;
                ShowDialogLater(DialogType::VipRewardDialog);
                return;
            }
            ShowDailyRewardLater(false);
            return;
        }
        Prefs::IsShowInterNewDay(false);
        CUtils::SetCountDailyActive(CUtils::GetCountDailyActive() + 1);
        ResetParametersForNewDay();
        _isShowDailyRewardInsession = false;
        // On a new day an unclaimed welcome gift brings up the comeback dialog in place of the
        // daily reward.
        ShowDailyRewardLater(true);
    }
    // Reached only on the two new-day paths, since every same-day branch returns earlier. The flag
    // is raised here and not lowered.
    if (Purchaser::instance && Purchaser::instance->HasColectVipReward()) _hasColectVipReward = true;
}

void DialogControllerNew::ResetParametersForNewDay() {
    MyLog::Log("CALL NEW DAY");
    if (ConfigController::instance) ConfigController::instance->AddSpinFreeNewDay = true;
    _levelFirstNewDay = true;
    Prefs::IsShowDialogRemoveAdsNewDay(false);
    Prefs::isClaimDailyReward(false);
    CUtils::SetCountShowBigestSale(0);
    CUtils::SetNumWatchVideoToday(0);
    Prefs::DataWheelSpin("0-0-0-0-0-0-0-0");
    if (!Prefs::ViewBtnWordSpelling()) Prefs::ViewBtnWordSpelling(true);
    // Seven rewards use positions 0 to 6, so a value of 7 means the row is finished and starts
    // over.
    if (Prefs::numDailyRewardInArrow() > 6) ResetDailyReward();
    // A raised IsResetSpinVip spares the VIP spin count for one reset. It is lowered right after,
    // so the next new day clears the count.
    if (!Prefs::IsResetSpinVip()) Prefs::NumSpinVip(0);
    Prefs::IsResetSpinVip(false);
    CollectEventManager::ResetDataEventCollect();
    Prefs::numLevelInDayAchivement(0);
    if (auto* ads = AdsController::instance) {
        CUtils::SetCountInterShowInDay(0);
        ads->removeAdsDialogShowedInThisSession = CUtils::IsAdsRemoved();
    }
    // The claim flag is read here and cleared two lines down. A claimed week restarts: 7 becomes
    // 0, then 1 for today. Unclaimed, 3 becomes 4.
    if (CUtils::GetIsClaimAchivementDailyActiveUserSevenDay()) Prefs::numDailyActiveAchivement(0);
    Prefs::numDailyActiveAchivement(Prefs::numDailyActiveAchivement() + 1);
    CUtils::SetIsClaimAchivementDailyActiveUserSevenDay(false);
    CUtils::SetIsClaimAchivementCompleteFiveTeenLevelInDay(false);
    for (VideoRewardType t : {VideoRewardType::SPIN, VideoRewardType::WATCH_VIDEO, VideoRewardType::END_LEVEL,
                              VideoRewardType::END_CHAPTER, VideoRewardType::COME_BACK, VideoRewardType::BONUS_GIFT,
                              VideoRewardType::DAILY_REWARD, VideoRewardType::CELL_HINT_REWARD})
        CUtils::SetRewardCapping(t, 0);
    ResetDailyData();
    Prefs::HasClaimedQuestVideoRewardInDay(false);
    Prefs::HasClaimedQuestSpinInDay(false);
    Prefs::NumSpinAchievement(0);
    Prefs::NumWatchVideoAchievement(0);
    CUtils::SetCountShowMaxOut(0);
    CUtils::SetResubShowToday(false);
    if (ConfigController::instance) ConfigController::instance->LevelPassThisSession = 0;
    if (MemoryManager::Instance) MemoryManager::Instance->OnLowMemory(false);
    // The deal counters survive the first reset that finds this flag down. That reset only raises
    // it, and a later one that finds it still up clears them.
    if (!CUtils::NeedResetDailyDeal()) {
        CUtils::NeedResetDailyDeal(true);
    } else {
        CUtils::NumCollectAdsDeal(0);
        CUtils::IsBuyCoinDeal(false);
        CUtils::IsBuyIAPDeal(false);
    }
}

void DialogControllerNew::ResetDailyReward() {
    Prefs::numDailyRewardInArrow(0);
    for (int day = 0; day < 7; ++day) CUtils::SetClaimDailyRewardDouble(day, false);
}

void DialogControllerNew::ResetDailyData() {
    MyLog::Log("Reset daily");
    // The flag still describes the previous day, so it must be read before it is lowered below. A
    // missed puzzle ends the streak.
    if (!CUtils::IsPlayedDailyPuzzle()) {
        Prefs::CountDailyStreak(0);
        if (CUtils::IsFirstPlayDaily()) Prefs::currentLevelDaily(Prefs::currentLevelDaily() + 1);
    }
    CUtils::SetIsPlayedDailyPuzzle(false);
    Prefs::butterflyProcess(0);
    CUtils::ClearDataLevelProgressDaily();
}

void DialogControllerNew::CheckNewDayUTC() {
    std::string today = UtcDayText();
    // This day marker is separate from the local one used by CheckForNewDay, so the two can roll
    // over at different hours. Any different text counts as a change, even after the clock was set
    // back.
    if (CUtils::GetDateUTC() == today) return;
    CUtils::SetDateUTC(today);
    CUtils::SetEngagedRWToday(false);
    CUtils::SetEngagedISToday(false);
    CUtils::SetTapIAPToday(false);
    CUtils::SetStateBuyIAPToday(0);
    // Posted after the daily flags are cleared.
    if (auto* db = BI::RealtimeDBController::Instance) db->PostIAPTracking();
}

// ---- Interstitial gate ----

bool DialogControllerNew::CheckTimeShowInter() {
    if (auto* d = DialogController::instance) {
        // An open shop, sale, remove-ads, spin or rating dialog blocks the interstitial before the
        // timer is even consulted.
        if (d->GetShopDialog() || d->GetSaleIAPDialog() || d->GetRemoveAdsDialog() || d->GetLuckySpinDialog() ||
            d->IsDialogShowing(DialogType::Rate))
            return false;
    }
    if (CUtils::IsAdsRemoved() || !FirebaseAnalyticsController::instance) return false;
    DateTime now = Clock::Now();
    // With no stored time the first question starts the wait, so a positive period makes the
    // answer false until it has run out.
    if (CUtils::GetDateTimeShowInter() == "timeShow") {
        timeNextShowInter = now.AddMinutes(RemoteValuesSeam::periodIntertitialsActive);
        CUtils::SetDateTimeShowInter(CUtils::ConvertDateTimeToString(timeNextShowInter));
    } else {
        timeNextShowInter = CUtils::ConvertStringToDateTime(CUtils::GetDateTimeShowInter());
    }
    double minutes = (timeNextShowInter - now).TotalMinutes();
    MyLog::Log("TIME DURATE SHOW INTER " + std::to_string(minutes));
    return minutes <= 0;
}

// ---- Logs ----

void DialogControllerNew::InitIapBill() {
    MyLog::Log("InitIapBill");
    std::string text = CUtils::GetIapBill();
    // Empty text is a normal first run, and unreadable text is an error; both start from an empty
    // log, but only the second is reported and set aside.
    std::optional<IapBill> parsed = text.empty() ? std::nullopt : IapBill::FromJson(text);
    if (!text.empty() && !parsed) {
        MyLog::LogError("[IapBill] stored log is not readable, starting a new one");
        CUtils::SetAsideRecord("iap_bill");  // the purchase log is written back at once below
    }
    _iapBill = parsed ? *parsed : IapBill{};
    CUtils::SetIapBill(_iapBill->ToJson());
}

void DialogControllerNew::AddIapBill(const std::string& dateTime, const std::string& idIap) {
    // Before InitIapBill has run there is no log to append to, and writing one would replace the
    // stored purchases.
    if (!_iapBill) return;
    _iapBill->dataIapBill.push_back("dateTime: " + dateTime + ", id: " + idIap);
    CUtils::SetIapBill(_iapBill->ToJson());
}

std::string DialogControllerNew::GetIapBillLog() const { return _iapBill ? "\n " + CUtils::GetIapBill() : ""; }

void DialogControllerNew::InitGoldByLevel() {
    std::string text = CUtils::GetDataGoldByLevel();
    std::optional<GoldByLevel> parsed;
    if (!text.empty()) {
        parsed = GoldByLevel::FromJson(text);
        if (!parsed) {
            MyLog::LogError("JsonUtility.FromJson<GoldByLevel> Error: not a coins-by-level record");
            CUtils::SetAsideRecord("data_gold_by_level");
        }
    }
    // Unlike the purchase log, this record is not written back here; the first accepted
    // UpdateGoldByLevel does that.
    _goldByLevel = parsed ? *parsed : GoldByLevel{};
}

void DialogControllerNew::UpdateGoldByLevel(int level, int gold) {
    // Levels above 500 are not recorded, which limits how far the record can grow.
    if (level > 500 || !_goldByLevel) return;
    bool found = false;
    // One entry per level: if level 12 is reported with 300 and then 340, the existing entry
    // changes to 340 and no second one is added.
    for (auto& d : _goldByLevel->dataLevel)
        if (d.L == level) {
            d.G = gold;
            found = true;
            break;
        }
    if (!found) _goldByLevel->dataLevel.push_back({level, gold});
    CUtils::SetDataGoldByLevel(_goldByLevel->ToJson());
    if (auto* db = BI::RealtimeDBController::Instance) db->PostGoldByLevel();
}

// ---- Install-day milestones ----

namespace {
// The field is passed as a pointer to member, so one routine serves each milestone. The record is
// stored before it is pushed and the event sent, so the milestone is already marked by then.
void ReachMilestone(EventTracking& tracking, EventTracking::Field EventTracking::*field, const char* name,
                    const std::string& value = "1") {
    tracking.*field = value;
    CUtils::SetEventTracking(tracking);
    if (auto* db = BI::RealtimeDBController::Instance) db->PushEventTracking();
    ShellAnalytics::SendEvent(name);
}

// Only a stored "0" is open. An empty field counts as not open, and so does any other value, which
// keeps a milestone from being sent twice.
bool Unreached(const EventTracking::Field& f) { return f && *f == "0"; }
}  // namespace

bool DialogControllerNew::CheckInDayD0() const {
    // Dates are compared, so the install day lasts until midnight and not for 24 hours. A clock
    // set to before the install date also passes.
    return Today() <= DateTime::FromTicks(CUtils::GetDateInstallApp()).Date();
}

void DialogControllerNew::SendEventLevel() {
    auto* config = ConfigController::instance;
    if (!config || !Prefs::IsLastLevel() || config->playMode != PlayMode::MAIN) return;
    struct Row {
        int level;
        EventTracking::Field EventTracking::*field;
        const char* name;
        bool installDayOnly;
    };
    // Each level is one below the number in its event name: 14 belongs to Reach_lv15_D0. The match
    // is exact, so a level that was skipped is not made up for later.
    static const Row rows[] = {
        {14, &EventTracking::Reach_lv15_D0, "Reach_lv15_D0", true},
        {20, &EventTracking::Reach_lv21_D0, "Reach_lv21_D0", true},
        {24, &EventTracking::Reach_lv25_D0, "Reach_lv25_D0", true},
        {34, &EventTracking::Reach_lv35_D0, "Reach_lv35_D0", true},
        {44, &EventTracking::Reach_lv45_D0, "Reach_lv45_D0", true},
        {74, &EventTracking::Reach_lv75, "Reach_lv75", false},
        {99, &EventTracking::Reach_lv100, "Reach_lv100", false},
        {149, &EventTracking::Reach_lv150, "Reach_lv150", false},
    };
    int level = config->GetLevelCurrent();
    for (auto& row : rows) {
        if (row.level != level) continue;
        if (row.installDayOnly && !CheckInDayD0()) return;
        EventTracking tracking = CUtils::GetEventTracking();
        if (Unreached(tracking.*row.field)) ReachMilestone(tracking, row.field, row.name);
        return;
    }
}

void DialogControllerNew::CollectDailyEvent() {
    if (Prefs::IsCollectDailyReward()) return;
    // Raised before the event goes out. It limits the milestone to one sending, so the tracking
    // field needs no Unreached test here.
    Prefs::IsCollectDailyReward(true);
    EventTracking tracking = CUtils::GetEventTracking();
    ReachMilestone(tracking, &EventTracking::Collect_Daily_Rw_1st, "Collect_Daily_Rw_1st",
                   CUtils::ConvertDateTimeFunnelD0(Clock::Now()));
}

void DialogControllerNew::OpenSpinDialogEvent() {
    // -1 means the dialog was never opened; the first opening is kept from then on.
    if (Prefs::TimeOpenSpinDialog() == -1) Prefs::TimeOpenSpinDialog(Clock::Now().Ticks());
    DateTime first = DateTime::FromTicks(Prefs::TimeOpenSpinDialog()).Date();
    EventTracking tracking = CUtils::GetEventTracking();
    // Both values are midnights, so the difference is a multiple of 24 hours: the same date gives
    // 0, and any later date passes. Opening at 23:55 and again at 00:05 counts as two days.
    if ((Today() - first).TotalHours() > 1 && Unreached(tracking.Open_Spindialog_2times_2days))
        ReachMilestone(tracking, &EventTracking::Open_Spindialog_2times_2days, "Open_Spindialog_2times_2days");
}

// ---- "Something went wrong" ----

void DialogControllerNew::ShowDialogSomeThinkWrong() {
    // The flag is set even when no dialog node is attached, so the state can still be read.
    dialogSomeThinkWrongActive = true;
    if (dialogSomeThinkWrong) dialogSomeThinkWrong->SetActive(true);
}

void DialogControllerNew::OnClickReloadGame() {
    dialogSomeThinkWrongActive = false;
    if (dialogSomeThinkWrong) dialogSomeThinkWrong->SetActive(false);
    // Reloads the same scene as LoadHomeEndResetSession but leaves the session counters alone.
    CUtils::LoadScene(1, false, false, false);
}
