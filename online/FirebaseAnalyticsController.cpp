/*
 * Sends events, user properties and ad impressions to the analytics SDK and keeps the play time of
 * each mode. Init checks the SDK's dependencies asynchronously and, on success, sets the user
 * properties, opens the gate for events and schedules the later start-up steps. Ordinary events go
 * through SendToSdk, which queues them until that gate is open; ReplayPending then sends the queue
 * at a steady pace. Ad impressions call the SDK directly and take their puzzle and level from
 * remembered fields. Links to other systems run through optional hooks in services, which are
 * checked before use.
 */
#include "online/FirebaseAnalyticsController.h"

#include <cmath>
#include <exception>

#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/DialogController.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Timer.h"
#include "level/WinVeskoDialog.h"
#include "online/GAController.h"
#include "online/GameAnalyticsController.h"
#include "online/RealtimeDBController.h"
#include "shell/MemoryManager.h"
#include "platform/analytics/AnalyticsSdk.h"

namespace {
// An unset hook counts as false, so a missing service simply answers no; calling an empty
// std::function would throw.
template <class F>
bool Call(const std::function<F>& f) {
    return f && f();
}
}  // namespace

// The first object stays the shared instance; a later one destroys its own node and leaves the
// pointer alone.
void FirebaseAnalyticsController::Awake() {
    if (instance && instance != this) {
        node()->Destroy();
        return;
    }
    instance = this;
}

void FirebaseAnalyticsController::OnDestroy() {
    // The check matters for a duplicate destroyed by Awake: its end must not clear the pointer to
    // the surviving object.
    if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------- start-up

void FirebaseAnalyticsController::Init() {
    // Ads start only once both flags are true, so both are cleared before the asynchronous check
    // begins.
    onTaskInit = false;
    loadingSceneDone = false;
    InitDefaultConfigAds();
    plat::AnalyticsSdk::SetCrashReporterUserId(GameAnalyticsController::GetAfUserId());
    // The callbacks below may run after this object is gone. They hold a handle and look it up
    // again each time, instead of keeping a raw this.
    eng::Handle<FirebaseAnalyticsController> self(this);
    plat::AnalyticsSdk::CheckDependencies([self](const std::string& status) {
        FirebaseAnalyticsController* me = self.get();
        if (!me) return;
        me->dependencyStatus = status;
        MyLog::Log("[Firebase] dependency status: " + status);
        if (status != "available") {
            MyLog::LogError("[Firebase] could not resolve all dependencies: " + status);
            // Failure also counts as a finished start-up task, so ads do not wait for analytics
            // that will not come. The event gate stays closed on this path, so events continue to
            // collect in the queue.
            me->onTaskInit = true;
            if (me->loadingSceneDone && Call(services.isDeviceLevelMedium) && services.initAds) services.initAds();
            return;
        }
        me->InitializeFirebase();
        // Start-up is staggered: user properties and login now, remote config after 1 second,
        // StartDone after 2.
        Timer::Schedule(me, 1.f, [self] {
            if (auto* m = self.get()) m->InitRemoteConfig();
        });
        if (Call(services.realtimeDBExists) && services.initRealtimeDB) services.initRealtimeDB();
        if (auto* memory = MemoryManager::Instance) memory->FetchDeviceCrash();
        Timer::Schedule(me, 2.f, [self] {
            if (auto* m = self.get()) m->StartDone();
        });
    });
}

// Starts the ads only if the loading scene has already finished by now; otherwise it just leaves
// onTaskInit set to show that this half is done.
void FirebaseAnalyticsController::StartDone() {
    MyLog::Log("[Firebase] analytics start done");
    onTaskInit = true;
    if (loadingSceneDone && Call(services.isDeviceLevelMedium) && services.initAds) services.initAds();
}

void FirebaseAnalyticsController::InitializeFirebase() {
    plat::AnalyticsSdk::SetCollectionEnabled(true);
    plat::AnalyticsSdk::SetUserProperty("sign_up_method", "Google");
    plat::AnalyticsSdk::SetUserId(GameAnalyticsController::GetAfUserId());
    // The properties are set before the login events go out, so those events are already sent with
    // them in place.
    SetUserPropertyRemoveAds();
    SetUserPropertyABGroup();
    SetUserPropertyMainLevel();
    SetUserPropertyInstallVersion();
    plat::AnalyticsSdk::SetSessionTimeout(30 * 60);
    // Must be set before the login call below, whose events would otherwise land in the queue.
    firebaseInitialized = true;
    FirebaseAnalyticsLogin();
    eng::Handle<FirebaseAnalyticsController> self(this);
    // The replay starts a second later and then waits 0.8 seconds itself, so the first queued
    // event leaves after about 1.8 seconds.
    Timer::Schedule(this, 1.f, [self] {
        if (auto* m = self.get()) m->StartRoutine(m->ReplayPending());
    });
    ConfigController* c = ConfigController::instance;
    // A new user's 100 starting coins are added to the level's earnings count and reported to both
    // analytics services, with the same amount in each place.
    if (c && c->IsNewUser) {
        Prefs::CoinEarnInLevel(Prefs::CoinEarnInLevel() + 100);
        EarnVirtualCurrency(VirtualCurrencyNameType::COIN, 100, VirtualCurrencyFrom::FIRST_OPEN, "main", 1, "");
        GAController::SendEventEarnResources(VirtualCurrencyNameType::COIN, 100, VirtualCurrencyValueType::FREE,
                                             "first_open");
    }
}

// Walks the queue by index and sends one entry every 0.8 seconds, so a long backlog does not go
// out in one burst. Three entries leave at 0.8, 1.6 and 2.4 seconds after the start.
eng::Routine FirebaseAnalyticsController::ReplayPending() {
    MyLog::Log("[Firebase] pending events: " + std::to_string(_pendingEventHasParam.size()));
    if (_pendingEventHasParam.empty()) co_return;
    size_t i = 0;
    co_await eng::WaitForSeconds{0.8f};
    for (;;) {
        // Copied: a send may not append now, but the entry must outlive the call either way.
        PenddingEvent e = _pendingEventHasParam[i];
        // The flag keeps an event without parameters apart from one with an empty list, so each is
        // repeated through the overload it first came from.
        if (e.hasParam) SendEvent(e.name, e.param);
        else SendEvent(e.name);
        if (++i >= _pendingEventHasParam.size()) co_return;
        co_await eng::WaitForSeconds{0.8f};
    }
}

// ---------------------------------------------------------------- sending

void FirebaseAnalyticsController::SendToSdk(const std::string& eventName, const Parameters* parameters) {
    if (!firebaseInitialized) {
        MyLog::Log("[Firebase] not ready, queued: " + eventName);
        // The parameters are copied because the pointer refers to the caller's object, which may
        // be gone when the entry is replayed.
        _pendingEventHasParam.push_back({eventName, parameters ? *parameters : Parameters{}, parameters != nullptr});
        return;
    }
    // Checked after the queue, so events queued earlier are also dropped at replay when test mode
    // is on.
    if (ConfigController::instance && ConfigController::instance->FinalTestMode) {
        MyLog::Log("[Firebase] test mode, not sent: " + eventName);
        return;
    }
    try {
        // Each variant is stored with its own type, so numbers stay numbers. Parameters keep their
        // order, and when a key occurs twice the later value wins.
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        if (parameters)
            for (const Parameter& p : *parameters) std::visit([&](const auto& v) { params[p.key] = v; }, p.value);
        plat::AnalyticsSdk::LogEvent(eventName, params);
    } catch (const std::exception& e) {
        // A failed send is logged and dropped, not queued again, so the exception does not reach
        // the game code that reported the event.
        MyLog::LogError("[Firebase] send failed: " + eventName + ": " + e.what());
    }
}

void FirebaseAnalyticsController::SendEvent(const std::string& eventName) { SendToSdk(eventName, nullptr); }

void FirebaseAnalyticsController::SendEvent(const std::string& eventName, const Parameters& parameters) {
    // Passing the address is enough, since SendToSdk uses it during the call and copies the
    // content if it has to queue.
    SendToSdk(eventName, &parameters);
}

// ---------------------------------------------------------------- user properties

bool FirebaseAnalyticsController::RemoteCrashDevice() {
    // When the hook is set its answer is final. The fallback needs both the remote switch and the
    // device flag.
    if (services.isRemoteCrashDevice) return services.isRemoteCrashDevice();
    return AdsDevice::activeRemoteDeviceCrash && AdsDevice::isDeviceCash;
}

void FirebaseAnalyticsController::SetUserPropertyRemoveAds() {
    std::string value;
    // The device check comes first, so a player who bought ad removal is still reported as
    // "removed_device" on such a device.
    if (RemoteCrashDevice() || ApplyDetectAnr()) value = "removed_device";
    else value = CUtils::IsAdsRemoved() ? "no_ad" : "ad";
    plat::AnalyticsSdk::SetUserProperty("removeAds", value);
}

// Group A becomes "lvA" while the AB test is enabled and plain "A" otherwise, also when there is
// no config controller. Any value besides A and B gives "NONE".
std::string FirebaseAnalyticsController::ConvertNameABGroup() {
    bool ab = ConfigController::instance && ConfigController::instance->EnableABTest;
    switch (RealtimeDBController::abTestGroup) {
        case ABTestGroup::A: return ab ? "lvA" : "A";
        case ABTestGroup::B: return ab ? "lvB" : "B";
        default: return "NONE";
    }
}

void FirebaseAnalyticsController::SetUserPropertyABGroup() {
    // Sent once per object. The flag is set only after the database check passes, so a call that
    // comes too early can be repeated later.
    if (_isSetUserPropertyABGroup || !Call(services.realtimeDBExists)) return;
    _isSetUserPropertyABGroup = true;
    plat::AnalyticsSdk::SetUserProperty("abGroup", ConvertNameABGroup());
}

void FirebaseAnalyticsController::SetUserPropertyMainLevel() {
    int reached = ConfigController::instance ? ConfigController::instance->levelMaxReached : 0;
    // The stored level counts from zero and the property from one: a reached value of 0 is sent as
    // "1".
    plat::AnalyticsSdk::SetUserProperty("main_level", std::to_string(reached + 1));
    // Also refreshes the level that ad impressions report until RememberAdContext replaces it.
    _curentLevelName = GetCurrentLevelName();
}

void FirebaseAnalyticsController::SetUserPropertyInstallVersion() {
    plat::AnalyticsSdk::SetUserProperty("install_version", CUtils::GetVerInstallApp());
}

void FirebaseAnalyticsController::FirebaseAnalyticsLogin() {
    // The preference limits the first-open event to one send, while "login" goes out on every
    // call.
    if (!Prefs::FirstOpenIsSend()) {
        SendEvent("first_open_manual_logged");
        Prefs::FirstOpenIsSend(true);
    }
    SendEvent("login");
}

// ---------------------------------------------------------------- names

std::string FirebaseAnalyticsController::GetPuzzleName(PlayMode playMode) {
    switch (playMode) {
        case PlayMode::DAILY: return "daily";
        case PlayMode::MINIGAME: return "trivia";
        case PlayMode::VIP_PUZZLE: return "vip";
        default: return "main";
    }
}

std::string FirebaseAnalyticsController::GetCurrentPuzzleName() {
    return GetPuzzleName(ConfigController::instance ? ConfigController::instance->playMode : PlayMode::MAIN);
}

// Turns the mode's counter into the level number to report. While the mode's win dialog is open, 1
// is no longer added: a counter of 7 gives 8 during play and 7 over the win dialog. Trivia uses
// its counter unchanged, and without a config controller the result is 0.
int FirebaseAnalyticsController::GetCurrentLevelName() {
    ConfigController* c = ConfigController::instance;
    if (!c) return 0;
    switch (c->playMode) {
        case PlayMode::DAILY: {
            bool winShowing = DialogController::instance &&
                              DialogController::instance->IsDialogShowing(DialogType::WinDailyPuzzle);
            return Prefs::currentLevelDaily() + (winShowing ? 0 : 1);
        }
        case PlayMode::MINIGAME: return c->GetLevelCurrentTrivia();
        case PlayMode::VIP_PUZZLE: return c->GetLevelCurrentVip() + (Call(services.vipWinDialogExists) ? 0 : 1);
        case PlayMode::MAIN: return c->GetLevelCurrent() + (WinVeskoDialog::instance ? 0 : 1);
    }
    return c->GetLevelCurrent() + 1;
}

// Returns the counters without adding 1, and takes the highest level reached for VIP and main, not
// the current one.
int FirebaseAnalyticsController::GetLevelNamePlayingAfterWin() {
    ConfigController* c = ConfigController::instance;
    if (!c) return 0;
    switch (c->playMode) {
        case PlayMode::DAILY: return Prefs::currentLevelDaily();
        case PlayMode::MINIGAME: return c->GetLevelCurrentTrivia();
        case PlayMode::VIP_PUZZLE: return c->GetLevelMaxReachedVip();
        default: return c->levelMaxReached;
    }
}

// ---------------------------------------------------------------- level timing

void FirebaseAnalyticsController::SetOnPlay() {
    // Restarts the measurement: time since the previous stamp that was not folded in before this
    // call is not counted.
    _timeStartLevel = eng::Clock::Now();
    MyLog::Log("[Firebase] level timing from " + _timeStartLevel.ToString());
    _onPlay = true;
}

// Folds the seconds since the stamp into the mode's play time; returns the mode's total.
int FirebaseAnalyticsController::FoldPlayTime() {
    eng::DateTime now = eng::Clock::Now();
    // Cuts to whole seconds: 12.9 seconds add 12, and the rest is not carried over because the
    // stamp moves to now. If the clock was set back the result is negative and the checks below
    // leave the total unchanged.
    int seconds = int((now - _timeStartLevel).TotalSeconds());
    _timeStartLevel = now;
    PlayMode mode = ConfigController::instance ? ConfigController::instance->playMode : PlayMode::MAIN;
    switch (mode) {
        case PlayMode::VIP_PUZZLE:
            if (seconds > 0) Prefs::TimePlayLevelVip(Prefs::TimePlayLevelVip() + seconds);
            return Prefs::TimePlayLevelVip();
        case PlayMode::DAILY:
            if (seconds > 0) Prefs::TimePlayLevelDaily(Prefs::TimePlayLevelDaily() + seconds);
            return Prefs::TimePlayLevelDaily();
        case PlayMode::MAIN:
            if (seconds > 0) Prefs::TimePlayLevelMain(Prefs::TimePlayLevelMain() + seconds);
            return Prefs::TimePlayLevelMain();
        // Trivia has no stored play time, so its seconds are discarded here, though the stamp has
        // still moved forward.
        default: return 0;
    }
}

void FirebaseAnalyticsController::SaveDurationPlayLevel() {
    // Before the first SetOnPlay there is no level start to measure from, so nothing may be added.
    if (!_onPlay) return;
    FoldPlayTime();
}

// ---------------------------------------------------------------- paid impressions

std::string FirebaseAnalyticsController::FormatAdNetwork(const std::string& network) {
    // The comparison is exact and case-sensitive; names other than these two pass through
    // unchanged.
    if (network == "admob") return "Google Admob";
    if (network == "applovin") return "AppLovin";
    return network;
}

void FirebaseAnalyticsController::AdImpressionFromMax(const AdImpressionInfo* adInfo, AdsFormat adsFormat) {
    if (!adInfo) {
        MyLog::Log("[Firebase] ad impression without a record");
        return;
    }
    std::string source = FormatAdNetwork(adInfo->networkName);
    // Without a network name only the per-format event is left out; the revenue totals and
    // "ad_impression" below still run.
    if (!adInfo->networkName.empty()) {
        nlohmann::ordered_json p = {{"ad_source", source},
                                    {"ad_unit_name", adInfo->adUnitIdentifier},
                                    {"ad_value", adInfo->revenue},
                                    {"ad_placement", adInfo->placement},
                                    {"ad_format", adInfo->format}};
        std::string name;
        if (adsFormat == AdsFormat::BANNER) {
            name = "bn_impression";
        } else if (adsFormat == AdsFormat::INTERSTITIAL || adsFormat == AdsFormat::REWARDED_VIDEO) {
            name = "ad_expose";
            // Taken from the remembered context and not worked out now, so the event names the
            // puzzle and level stored earlier even if the game has moved on.
            p["puzzle_name"] = _currentPuzzleName;
            p["level_name"] = _curentLevelName;
        } else {
            MyLog::LogError("[Firebase] impression of an unknown format " + std::to_string(int(adsFormat)));
        }
        // An unknown format leaves the name empty, so it is logged but sends no event here.
        if (!name.empty()) {
            // Makes at most two attempts: the break ends the loop after a success, and a second
            // failure is only logged.
            for (int attempt = 0; attempt < 2; ++attempt) {
                try {
                    plat::AnalyticsSdk::LogEvent(name, p);
                    break;
                } catch (const std::exception& e) {
                    MyLog::LogError(std::string("[Firebase] impression event failed: ") + e.what());
                }
            }
        }
    }
    try {
        if (adInfo->revenue > 0 && AdsController::instance) {
            AdsController* ads = AdsController::instance;
            // The overall total counts every positive revenue. The 24-hour total also needs a
            // known install moment no more than 86400 seconds ago, so an impression 25 hours after
            // install adds to the first total only.
            ads->totalRevAds += adInfo->revenue;
            // An unknown install moment (0) lies long past: the window never applies.
            if (ads->DateTimeInstallApp.Ticks() > 0 &&
                (eng::Clock::UtcNow() - ads->DateTimeInstallApp).TotalSeconds() <= 86400)
                ads->totalRevAds24h += adInfo->revenue;
        }
    } catch (const std::exception& e) {
        MyLog::LogError(std::string("[Firebase] revenue totals failed: ") + e.what());
    }
    // Has its own try block, so a failure in the steps above does not keep this event from going
    // out. It carries the revenue as "value" with a currency, while the per-format event uses
    // "ad_value".
    try {
        plat::AnalyticsSdk::LogEvent("ad_impression", nlohmann::ordered_json{{"ad_platform", "AppLovin"},
                                                                              {"ad_source", source},
                                                                              {"ad_unit_name", adInfo->adUnitIdentifier},
                                                                              {"ad_format", adInfo->format},
                                                                              {"currency", "USD"},
                                                                              {"value", adInfo->revenue}});
    } catch (const std::exception& e) {
        MyLog::LogError(std::string("[Firebase] ad_impression failed: ") + e.what());
    }
}

// Call this before the ad's impression arrives, because AdImpressionFromMax reads whatever was
// stored last.
void FirebaseAnalyticsController::RememberAdContext(const std::string& puzzleName, int levelName) {
    _currentPuzzleName = puzzleName;
    _curentLevelName = levelName;
}
