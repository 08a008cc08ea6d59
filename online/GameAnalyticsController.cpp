/*
 * Runs the bookkeeping of a session: it tells new users from returning ones, keeps install dates,
 * versions and play time, and sends the rewarded-ad milestones. Init comes first, because the user
 * check inside it sets the IsNewUser flag that the version, date and milestone steps read. Play
 * time is measured from _dateTime, which Init, a resume and each save move forward. Platform work
 * goes through optional service hooks, each tested before it is called.
 */
#include "online/GameAnalyticsController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Random.h"
#include "engine/web/WebConfig.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/ConfigController.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "online/ASA.h"
#include "online/AdsController.h"
#include "online/FirebaseAnalyticsController.h"
#include "online/UserDetectController.h"

namespace {
// Offset of the device's clock from UTC now, in hours (fractions kept).
double UtcOffsetHours() { return (eng::Clock::Now() - eng::Clock::UtcNow()).TotalHours(); }
}  // namespace

void GameAnalyticsController::Init() {
    Prefs::TotalSession(Prefs::TotalSession() + 1);
    // Must come before SendEventRewardCountForUserOld below, which skips users marked new here.
    CheckInitNewUser();
    _dateTime = eng::Clock::Now();
    CUtils::GetTimeFirstOpen();
    if (FirebaseAnalyticsController::instance) FirebaseAnalyticsController::instance->Init();
    if (ASA::SearchAdsAttribution::Instance())
        ASA::SearchAdsAttribution::Instance()->RequestAdsAtribution([](const ASARespone* record) {
            // The record can be null, in which case the stored attribution is left as it was.
            if (record) CUtils::SetSearchAdsAttribution(ToJson(*record));
        });
    if (services.getCountry) services.getCountry();
    CUtils::SetSesionCountMain(CUtils::GetSesionCountMain() + 1);
    Prefs::LevelUnlockNow(ConfigController::instance ? ConfigController::instance->levelMaxReached : 0);
    auto onId = [](const std::string& id, bool tracking, const std::string& error) {
        MyLog::Log("[GA] advertising id " + id + " tracking " + (tracking ? "on" : "off") + " " + error);
        CUtils::SetIDFA(id);
    };
    if (services.requestAdvertisingId) services.requestAdvertisingId(onId);
    else onId("", false, "no advertising identifier on this platform");
    // Both branches above go through onId, so without a provider the stored identifier becomes an
    // empty string.
    if (services.checkRestoreData) services.checkRestoreData();
    if (services.pushFunnelLevel) services.pushFunnelLevel();
    if (services.pushEventTracking) services.pushEventTracking();
    SendEventRewardCountForUserOld();
    // A missing hook counts as no loading scene, and retention is then pushed from here.
    bool loading = services.loadingSceneExists && services.loadingSceneExists();
    if (!loading && services.pushRetention) services.pushRetention();
}

void GameAnalyticsController::CheckInitNewUser() {
    if (_checkInitNewUser) return;
    ConfigController* c = ConfigController::instance;
    if (c) {
        c->CheckClearDataEventOld();
        c->IsFirstHome = true;
    }
    // Despite its name, IsFirstPlay reads as true once SetFirstPlay(true) has been stored, so a
    // new user is one for whom it is still false.
    bool isNew = !CUtils::IsFirstPlay();
    if (!isNew) {
        Prefs::FirstOpenIsSend(true);
    } else {
        Prefs::ViewBtnWordSpelling(false);
        CUtils::SetFirstPlay(true);
        CUtils::SetNewUser(true);
        Prefs::GAAllowTrackingProgression(true);
    }
    // Has to be set before the next two calls, since both of them read it.
    if (c) c->IsNewUser = isNew;
    CheckUpdateApp();
    InitTimeAndVersion();
    _checkInitNewUser = true;
}

// A first launch has no earlier version to match and gets past the first test too; the IsNewUser
// check keeps it from being treated as an update. The version is stored even when no group is
// reset, so the reset is considered once per version.
void GameAnalyticsController::CheckUpdateApp() {
    if (CUtils::GetVerUpdatelApp() == AppVersion()) return;
    ConfigController* c = ConfigController::instance;
    if (c && c->ResetGroupABTestWhileUpdateApp && !c->IsNewUser) c->SetNoneABTestGroup();
    CUtils::SetVerUpdatelApp(AppVersion());
}

void GameAnalyticsController::InitTimeAndVersion() {
    bool isNew = ConfigController::instance && ConfigController::instance->IsNewUser;
    // This block must run before the UTC date is written below. In the other order a new user
    // would miss the first branch, and the local date would stay 0.
    if (CUtils::GetDateInstallApp() == 0) {
        CUtils::SetDateInstallAppLocal(eng::Clock::Now().Ticks());
    } else if (CUtils::GetDateInstallAppLocal() != 0) {
        eng::DateTime utc = eng::DateTime::FromTicks(CUtils::GetDateInstallApp());
        // Rebuilt from the UTC date with the device's present offset, so it follows a change of
        // time zone. An install at 10:00 UTC reads 12:00 at UTC+2, and 15:30 after a move to
        // UTC+5:30.
        CUtils::SetDateInstallAppLocal(utc.AddHours(UtcOffsetHours()).Ticks());
    }
    if (isNew) {
        CUtils::SetDateInstallApp(eng::Clock::UtcNow().Ticks());
        CUtils::SetVerInstallApp(AppVersion());
    }
    if (AdsController::instance)
        AdsController::instance->DateTimeInstallApp = eng::DateTime::FromTicks(CUtils::GetDateInstallApp());
}

int64_t GameAnalyticsController::UnixTimeNow() {
    return int64_t(std::floor((eng::Clock::UtcNow() - eng::DateTime::UnixEpoch()).TotalSeconds()));
}

// Created on first use and stored, so later calls return the same id. It is the Unix time followed
// by a random number: 1700000000 and 4321 give "17000000004321".
std::string GameAnalyticsController::GetAfUserId() {
    std::string id = CUtils::GetAfUserId();
    if (id.empty()) {
        id = std::to_string(UnixTimeNow()) + std::to_string(eng::Random::Range(1000, 9999));
        CUtils::SetAfUserId(id);
    }
    return id;
}

// Catches up on milestones a returning user has already passed: a total of 3 sends 2 and 3. The
// stored flags stop repeats at later starts.
void GameAnalyticsController::SendEventRewardCountForUserOld() {
    if (ConfigController::instance && ConfigController::instance->IsNewUser) return;
    int total = UserDetectController::TotalViewReward();
    for (int n = 2; n <= 4; ++n)
        if (total >= n) SendEventRewardCount(n);
}

// Sends only the milestone equal to the present total, so it has to be called after each counted
// reward; totals of 1 or above 4 send nothing.
void GameAnalyticsController::CheckSendEventRewardCount() {
    int total = UserDetectController::TotalViewReward();
    if (total >= 2 && total <= 4) SendEventRewardCount(total);
}

void GameAnalyticsController::SendEventRewardCount(int n) {
    if (CUtils::IsSendEventRewardCount(n)) {
        MyLog::Log("[GA] rw_count_" + std::to_string(n) + " already sent");
        return;
    }
    // Stored before the send, so a milestone is attempted at most once per install.
    CUtils::SetSendEventRewardCount(n, true);
    MyLog::Log("[GA] rw_count_" + std::to_string(n));
    // In test mode the flag stays set: that milestone is never sent for this install.
    if (ConfigController::instance && ConfigController::instance->FinalTestMode) return;
    if (FirebaseAnalyticsController::instance) FirebaseAnalyticsController::instance->SendEvent("rw_count_" + std::to_string(n));
}

void GameAnalyticsController::SaveTotalSessionTime() {
    eng::DateTime now = eng::Clock::Now();
    // Before Init there is no session start to count from: a quit during the first frames.
    if (_dateTime == eng::DateTime()) {
        _dateTime = now;
        return;
    }
    double seconds = (now - _dateTime).TotalSeconds();
    // The negative difference also satisfies the next test, so nothing is added to the total.
    if (seconds < 0) _dateTime = now;  // the clock went back: count from here
    if (seconds < 1) return;           // the part of a second waits for the next count
    // Whole seconds are counted and the rest is kept, so frequent counts lose nothing. A total a
    // fault once left below zero counts from zero; the sum stops at the largest int.
    constexpr int64_t kMost = std::numeric_limits<int>::max();
    const int64_t whole = int64_t(std::min(seconds, double(kMost)));
    // After 90.7 seconds, 90 are counted and the start moves by 90, leaving 0.7 for the next call.
    // A span at the int limit restarts from now instead.
    _dateTime = whole < kMost ? _dateTime.AddSeconds(double(whole)) : now;
    // Summed in 64 bits because two large int values could overflow before the cap below is
    // applied.
    int64_t total = std::max(0, CUtils::GetTotalSessionTime()) + whole;
    CUtils::SetTotalSessionTime(int(std::min(total, kMost)));
}

void GameAnalyticsController::OnApplicationPause(bool paused) {
    if (paused) {
        _isPause = true;
        SaveTotalSessionTime();
    } else {
        _isPause = false;
        // Restarting the count here keeps the time spent in the background out of the total.
        _dateTime = eng::Clock::Now();
    }
}

void GameAnalyticsController::OnApplicationQuit() {
    // If the app is already paused, the pause has saved the time; saving again would add the
    // background period.
    if (!_isPause) SaveTotalSessionTime();
    Prefs::IsBackFromMiniGame(false);
}

// The callback runs before this method returns, and an empty one is ignored.
void GameAnalyticsController::GetOneLink(const std::function<void(const std::string&)>& callBack) {
    if (callBack) callBack(eng::WebConfig::Get("store_page"));
}

// Only writes to the log; test mode changes the wording.
void GameAnalyticsController::SendLevelStart(int level) {
    if (ConfigController::instance && ConfigController::instance->FinalTestMode)
        MyLog::Log("[GA] level start " + std::to_string(level) + " cancelled in test mode");
    else
        MyLog::Log("[GA] level start " + std::to_string(level));
}

int GameAnalyticsController::ConvertErrorCodeToAdsLCNodeName(int errorCode) {
    static constexpr std::pair<int, int> nodes[] = {{508, 7},   {509, 8},   {510, 9},   {520, 10},  {524, 11},
                                                    {526, 12},  {1022, 13}, {1023, 14}, {1036, 15}, {1037, 16}};
    for (auto [code, node] : nodes)
        if (code == errorCode) return node;
    // Codes outside the table share this node: 510 gives 9, but 511 gives 3.
    return 3;
}
