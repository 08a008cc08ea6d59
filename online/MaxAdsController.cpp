/*
 * Drives each ad format through the same cycle: register callbacks, load, show on request, then
 * load the next one when the ad is hidden or fails. Init hands control to the facade's RequestAds
 * once the SDK is ready, and the StartInit methods set up the formats. A reward can be served by a
 * rewarded video or by an interstitial, and _rewardBackup and _isReward5s record which role the
 * current interstitial plays. Those flags must be set before the show and stay unchanged until its
 * hidden or failed callback, which reads and then clears them.
 */
#include "online/MaxAdsController.h"

#include "engine/Clock.h"
#include "engine/Time.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsTime.h"
#include "foundation/DialogController.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/ScreenFader.h"
#include "foundation/Timer.h"
#include "level/MainController.h"
#include "online/AdsControllerAnalytics.h"
#include "online/GameAnalyticsController.h"
#include "puzzle/WordRegion.h"

using plat::ads::AdError;
using plat::ads::AdInfo;
using plat::ads::Format;

namespace {
void HideLoading() {
    if (ScreenFader::instance) ScreenFader::instance->HideLoading();
}
void Sound(AdsController* ads, bool on) {
    if (ads) ads->OnOffAllSound(on);
}
}  // namespace

plat::ads::AdNetwork& MaxAdsController::Network() const { return network_ ? *network_ : plat::ads::Network(); }

// Unscaled time keeps the network running at real speed while game time is slowed or paused.
void MaxAdsController::Update() { Network().Tick(eng::Time::unscaledDeltaTime); }

// The crash check needs both device flags and can be skipped through crashGuard; the ANR check
// applies either way. Callers simply return on true, so a guarded device gets no callbacks
// registered and no first load.
bool MaxAdsController::DeviceGuarded(const char* operation, bool crashGuard) const {
    if (crashGuard && AdsDevice::activeRemoteDeviceCrash && AdsDevice::isDeviceCash) {
        MyLog::Log(std::string("[ADS] ") + operation + " stopped: device on the crash list");
        return true;
    }
    if (AdsRemote::applyDetectAnr && Prefs::AnrCountUser() > 0) {
        MyLog::Log(std::string("[ADS] ") + operation + " stopped: ANR detected on this device");
        return true;
    }
    return false;
}

// Callbacks hold the adapter weakly: the network outlives any one adapter.
#define WV_ADS_CB(method)                                                 \
    [w = lifetime(), this](const auto&... a) {                            \
        if (!w.expired()) method(a...);                                   \
    }

// The facade pointer is stored before the guard, so it is set even on a device where the SDK is
// not started.
void MaxAdsController::Init(AdsController* adsController) {
    _adsController = adsController;
    if (DeviceGuarded("Init")) return;
    _bannerReloadTimeOut = _rewardReloadTimeout = _intertitialsReloadTimeOut = 0;
    _isBannerLoaded = false;
    auto& net = Network();
    std::string gaid = net.DeviceAdvertisingId();
    MyLog::Log("GAID: " + gaid);
    if (ConfigController::instance && ConfigController::instance->FinalTestMode) net.SetTestDeviceAdvertisingIds({gaid});
    // Key and user id are handed over before Initialize starts the SDK.
    net.SetSdkKey(ConstMax::SdkKey());
    net.SetUserId(GameAnalyticsController::GetAfUserId());
    // Initialization may finish after this adapter is gone, hence the check of the weak lifetime
    // before any member is touched.
    net.Initialize([w = lifetime(), this] {
        if (w.expired()) return;
        MyLog::Log("[ADS] SDK initialized");
        _initDone = true;
        if (_adsController) _adsController->RequestAds();
    });
}

void MaxAdsController::StartInitBanner() {
    if (DeviceGuarded("StartInitBanner")) return;
    if (!CUtils::IsAdsRemoved()) InitBanner();
}

// Callbacks are registered once and kept until DestroyBanner clears _addBannerEvent; repeated
// calls only create the banner.
void MaxAdsController::InitBanner() {
    _isBannerLoaded = false;
    if (!_addBannerEvent) {
        plat::ads::AdCallbacks cb;
        cb.loaded = WV_ADS_CB(OnBannerLoaded);
        cb.loadFailed = WV_ADS_CB(OnBannerLoadFailed);
        auto keep = [w = lifetime(), this](const AdInfo& info) {
            if (!w.expired()) _adInfoBanner = info;
        };
        cb.clicked = cb.expanded = cb.collapsed = keep;
        cb.revenuePaid = [w = lifetime()](const AdInfo& info) {
            if (!w.expired()) AdsAnalytics::AdImpressionFromMax(info, AdsFormat::BANNER);
        };
        Network().SetCallbacks(Format::Banner, std::move(cb));
        _addBannerEvent = true;
    }
    Network().CreateBanner(ConstMax::BannerAdUnit());
}

void MaxAdsController::RequestBaner() {
    _isBannerLoaded = false;
    Network().CreateBanner(ConstMax::BannerAdUnit());
}

// Without a loaded banner this starts a reload and answers false; the banner then appears later,
// because OnBannerLoaded calls the facade's ShowBanner. The placement argument is not used.
bool MaxAdsController::ShowBanner(const std::string&) {
    if (!_isBannerLoaded) {
        ReloadBanner();
        return false;
    }
    if (_adsController) _adsController->isBannerShowing = true;
    Network().ShowBanner(ConstMax::BannerAdUnit());
    // With the shop open the banner is hidden again at once. This has to follow the lines above,
    // since HideBanner sets isBannerShowing back to false; the answer is still true.
    if (DialogController::instance && DialogController::instance->GetShopDialog()) HideBanner();
    return true;
}

// The flag set here makes the next ReloadBanner tear the banner down and register its callbacks
// anew. A successful load clears it.
void MaxAdsController::HideBanner() {
    _isCallHideBanner = true;
    Network().HideBanner(ConstMax::BannerAdUnit());
    if (_adsController) _adsController->isBannerShowing = false;
}

// Callbacks are taken away before the banner is destroyed, so the teardown reports nothing to this
// adapter. Clearing _addBannerEvent lets InitBanner register them again.
void MaxAdsController::DestroyBanner() {
    Network().SetCallbacks(Format::Banner, {});
    Network().DestroyBanner(ConstMax::BannerAdUnit());
    _addBannerEvent = false;
}

void MaxAdsController::ReloadBanner() {
    if (DeviceGuarded("ReloadBanner")) return;
    _isBannerLoaded = false;
    // Also ends the retry chain once the player has removed ads, as no new request follows.
    if (CUtils::IsAdsRemoved()) return;
    if (_isCallHideBanner) {
        DestroyBanner();
        InitBanner();
    }
    RequestBaner();
}

void MaxAdsController::OnBannerLoaded(const AdInfo& info) {
    _isCallHideBanner = false;
    _adInfoBanner = info;
    _isBannerLoaded = true;
    _bannerReloadTimeOut = 0;
    // Asks the facade rather than the network, so whether a banner may appear now is decided
    // there.
    if (_adsController) _adsController->ShowBanner();
}

void MaxAdsController::OnBannerLoadFailed(const AdError& error) {
    // The step is added before the wait: failures in a row wait 5, 10, 15 and so on up to 30 s,
    // and a successful load starts the count again.
    if (_bannerReloadTimeOut < 30) _bannerReloadTimeOut += 5;
    _adInfoBanner = {};
    MyLog::Log("[ADS] banner load failed (" + std::to_string(error.code) + " " + error.message + "), retry in " +
               std::to_string(int(_bannerReloadTimeOut)) + " s");
    // Retrying through ReloadBanner repeats the device and ads-removed checks, whose answers may
    // have changed during the wait.
    Invoke("ReloadBanner", _bannerReloadTimeOut, [this] { ReloadBanner(); });
}

// --- interstitials ---

void MaxAdsController::StartInitIntertitials() {
    if (DeviceGuarded("StartInitIntertitials")) return;
    plat::ads::AdCallbacks cb;
    cb.loaded = WV_ADS_CB(OnInterLoaded);
    cb.loadFailed = WV_ADS_CB(OnInterLoadFailed);
    cb.displayed = WV_ADS_CB(OnInterDisplayed);
    cb.displayFailed = WV_ADS_CB(OnInterDisplayFailed);
    cb.clicked = WV_ADS_CB(OnInterClicked);
    cb.hidden = WV_ADS_CB(OnInterHidden);
    cb.revenuePaid = [w = lifetime()](const AdInfo& info) {
        if (!w.expired()) AdsAnalytics::AdImpressionFromMax(info, AdsFormat::INTERSTITIAL);
    };
    // Registered before the first load, so that its result cannot arrive without a handler.
    Network().SetCallbacks(Format::Interstitial, std::move(cb));
    ReloadIntertitials();
}

void MaxAdsController::ReloadIntertitials() { Network().Load(Format::Interstitial, ConstMax::InterstitialAdUnit()); }

bool MaxAdsController::IsInterstitialAdReady() const {
    return Network().IsReady(Format::Interstitial, ConstMax::InterstitialAdUnit());
}

bool MaxAdsController::IsOnLyVideoRewaredReady() const {
    return Network().IsReady(Format::Rewarded, ConstMax::RewardedAdUnit());
}

// An interstitial counts as well because ShowRewardBaseVideo can use one in place of a rewarded
// video.
bool MaxAdsController::IsVideoRewaredReady() const { return IsOnLyVideoRewaredReady() || IsInterstitialAdReady(); }

// Records the show before it starts. Format, request time and placement go to Prefs, where
// OnProcessShowAds stays true until EndShowBookkeeping.
void MaxAdsController::OnBeginCheckAds(AdsFormat adsFormat, const std::string& adPlacement) {
    _interClick = _rewardClick = _hasOpenInter = _hasOpenReward = false;
    _adsFormat = adsFormat;
    Prefs::OnProcessShowAds(true);
    Prefs::AdFomat(int(adsFormat));
    Prefs::DateTimeRequestShowAds(eng::Clock::Now().Ticks());
    Prefs::AdPlacement(adPlacement);
}

// Only 0 to 3 are passed on; a stored 7, for instance, answers -1.
int MaxAdsController::GetCurrentAdFormat() const {
    int f = Prefs::AdFomat();
    return f >= 0 && f <= 3 ? f : -1;
}

void MaxAdsController::EndShowBookkeeping() { Prefs::OnProcessShowAds(false); }

void MaxAdsController::ShowIntertitial(const std::string& placementName, bool isReward5s,
                                       const std::string& placementRewardBackupForInter) {
    _isReward5s = isReward5s;
    _placementNameInster = placementName;
    if (ScreenFader::instance) ScreenFader::instance->ShowLoading(true, false);
    if (_adsController) _adsController->resumeFromAds = true;
    OnBeginCheckAds(AdsFormat::INTERSTITIAL, placementName);
    Prefs::AdPlacementRewardBackupForInter(placementRewardBackupForInter);
    if (_adsController) _adsController->placementRewardBackupForInter = placementRewardBackupForInter;
    AdsAnalytics::AppInitiateInterstitial(placementName, "ad_available");
    // The network is called a moment after the overlay has been requested. The placement is
    // captured by value, as the member may change before the timer fires.
    Timer::Schedule(this, 0.1f, [this, placementName] {
        Network().Show(Format::Interstitial, ConstMax::InterstitialAdUnit(), placementName);
    });
}

void MaxAdsController::OnInterLoaded(const AdInfo& info) {
    _adInfoInter = info;
    _intertitialsReloadTimeOut = 0;
}

void MaxAdsController::OnInterLoadFailed(const AdError& error) {
    // Waits grow as for the banner, 5 s per failure up to 30 s, and OnInterLoaded sets them back
    // to 0.
    if (_intertitialsReloadTimeOut < 30) _intertitialsReloadTimeOut += 5;
    _adInfoInter = {};
    MyLog::Log("[ADS] interstitial load failed (" + std::to_string(error.code) + " " + error.message +
               "), retry in " + std::to_string(int(_intertitialsReloadTimeOut)) + " s");
    Invoke("ReloadIntertitials", _intertitialsReloadTimeOut, [this] { ReloadIntertitials(); });
}

void MaxAdsController::OnInterDisplayed(const AdInfo& info) {
    _adInfoInter = info;
    HideLoading();
    Sound(_adsController, false);
    UserAdsCounters::AddTotalInterView();
    // An interstitial in a reward role pays as soon as it is on screen, not when it is closed. The
    // backup role is tested first, so only one of the two events is sent.
    if (_rewardBackup) {
        if (_adsController) _adsController->CallRewardedVideoAdsRewardedUserByInterBackUp();
    } else if (_isReward5s) {
        if (_adsController) _adsController->CallEventRewardedVideoAdsRewardedUser();
    }
    Prefs::IsShowInterNewDay(true);
}

void MaxAdsController::OnInterClicked(const AdInfo& info) {
    _adInfoInter = info;
    // Clicks are counted for plain interstitials only, while views are counted in every role.
    if (!_rewardBackup && !_isReward5s) UserAdsCounters::AddTotalInterClick();
}

// Closes the show according to its role: a reward role ends with the rewarded-video closed event,
// a plain one with the interstitial closed event and the record that an interstitial was shown.
// The role flags are cleared last because both the branch and the reported placement depend on
// them.
void MaxAdsController::OnInterHidden(const AdInfo&) {
    HideLoading();
    Sound(_adsController, true);
    ReloadIntertitials();
    if (_adsController) _adsController->resumeFromAds = false;
    const bool servedReward = _rewardBackup || _isReward5s;
    if (servedReward) {
        if (_adsController) _adsController->CallEventRewardedVideoAdsClosed();
        if (WordRegion::instance) WordRegion::instance->_countSwipeWrong = 0;
    } else {
        if (ConfigController::instance) ConfigController::instance->HasInterShowed = true;
        Prefs::IsShowFirstInter(true);
        CUtils::SetActionTime("show_ads");
        if (_adsController) _adsController->CallEventInterstitialClosed();
    }
    EndShowBookkeeping();
    // Copied now because the reload started above may replace _adInfoInter, and the flags are
    // cleared below, before the 0.3 s timer runs.
    std::string placement = _rewardBackup ? ConstMax::PLACEMENT_BACK_UP_INTERSTITIAL : _placementNameInster;
    std::string source = _adInfoInter.networkName;
    Timer::Schedule(this, 0.3f, [this, placement, source] {
        AdsAnalytics::AdClose(placement, "interstitial", source);
        if (_adsController) _adsController->SaveTotalRevAds();
    });
    _rewardBackup = false;
    _isReward5s = false;
}

void MaxAdsController::OnInterDisplayFailed(const AdError& error, const AdInfo&) {
    MyLog::LogError("[ADS] interstitial display failed: " + std::to_string(error.code) + " " + error.message);
    HideLoading();
    Sound(_adsController, true);
    // The role must be read before the flags are cleared below. A failed backup tells the player
    // that no ad is available.
    if (_rewardBackup) {
        AdsController::ToastAdUnavailable();
    } else if (!_isReward5s) {
        // The waiting end-of-level flow goes on as if the interstitial had closed.
        if (MainController::instance) MainController::instance->InterstitialAdsClosed();
    }
    if (_adsController) _adsController->resumeFromAds = false;
    _rewardBackup = false;
    _isReward5s = false;
    // The failed ad is replaced at once, so a later request can find one ready.
    ReloadIntertitials();
    EndShowBookkeeping();
}

// --- rewarded videos ---

void MaxAdsController::StartInitReward() {
    if (DeviceGuarded("StartInitReward")) return;
    plat::ads::AdCallbacks cb;
    cb.loaded = WV_ADS_CB(OnRewardLoaded);
    cb.loadFailed = WV_ADS_CB(OnRewardLoadFailed);
    cb.displayed = WV_ADS_CB(OnRewardDisplayed);
    cb.displayFailed = WV_ADS_CB(OnRewardDisplayFailed);
    cb.clicked = WV_ADS_CB(OnRewardClicked);
    cb.rewardReceived = WV_ADS_CB(OnRewardReceived);
    cb.hidden = WV_ADS_CB(OnRewardHidden);
    cb.revenuePaid = [w = lifetime()](const AdInfo& info) {
        if (!w.expired()) AdsAnalytics::AdImpressionFromMax(info, AdsFormat::REWARDED_VIDEO);
    };
    Network().SetCallbacks(Format::Rewarded, std::move(cb));
    RequestRewardedVideo();
}

// Shared by the first load, the delayed retry and the reload after a video was hidden or failed to
// show.
void MaxAdsController::RequestRewardedVideo() { Network().Load(Format::Rewarded, ConstMax::RewardedAdUnit()); }

// Chooses how to serve a reward. The short reward takes an interstitial or gives up at once;
// otherwise a rewarded video is preferred, an interstitial stands in for it, and with neither
// ready the request waits for a load. OnRewardLoaded calls this again with the stored placement to
// finish such a wait.
void MaxAdsController::ShowRewardBaseVideo(const std::string& placementName, bool isReward5s) {
    // Falls back to the global facade when Init has not supplied one.
    AdsController* ads = _adsController ? _adsController : AdsController::instance;
    _curPlacementNameReward = placementName;
    // Ends an earlier wait, so a timer still pending from it finds nothing to do unless this call
    // starts a new wait.
    if (ads) ads->onWaitVideoReward = false;
    _isReward5s = isReward5s;
    if (isReward5s) {
        if (IsInterstitialAdReady()) {
            if (ScreenFader::instance) ScreenFader::instance->ShowLoading(true, false);
            ShowIntertitial(placementName, true, placementName);
            CUtils::SetActionTime("show_ads");
        } else {
            AdsAnalytics::AppInitiateInterstitial(placementName, AdsController::NoAdAvailability());
            AdsController::ToastAdUnavailable();
            _isReward5s = false;
        }
        return;
    }
    if (IsVideoRewaredReady()) {
        if (ScreenFader::instance) ScreenFader::instance->ShowLoading(true, false);
        if (!IsOnLyVideoRewaredReady()) {
            // Set before ShowIntertitial, since the display callback reads it to pay the reward.
            _rewardBackup = true;
            ShowIntertitial(ConstMax::PLACEMENT_BACK_UP_INTERSTITIAL, false, placementName);
        } else {
            ShowRewardedNow();
        }
        return;
    }
    // The overlay stays up while waiting. If a video loads after 3 s, OnRewardLoaded re-enters
    // this method and the flag is cleared, so the timer at the default 7 s returns without a
    // message; otherwise it ends the wait and removes the overlay.
    if (ads) ads->onWaitVideoReward = true;
    if (ScreenFader::instance) ScreenFader::instance->ShowLoading(false, true);
    Timer::Schedule(this, float(_timeOutRewardBackUp), [this] {
        AdsController* a = _adsController ? _adsController : AdsController::instance;
        if (!a || !a->onWaitVideoReward) return;
        AdsController::ToastAdUnavailable();
        a->onWaitVideoReward = false;
        HideLoading();
    });
}

void MaxAdsController::ShowRewardedNow() {
    _rewardBackup = false;
    if (_adsController) _adsController->resumeFromAds = true;
    OnBeginCheckAds(AdsFormat::REWARDED_VIDEO, _curPlacementNameReward);
    std::string placement = _curPlacementNameReward;
    Timer::Schedule(this, 0.2f, [this, placement] {
        Network().Show(Format::Rewarded, ConstMax::RewardedAdUnit(), placement);
    });
}

void MaxAdsController::OnRewardLoaded(const AdInfo& info) {
    _adInfoReward = info;
    if (_adsController) _adsController->CallEventRewardedVideoAdsReady();
    // Comes after the ad info is stored and the ready event is sent. It starts the show only if a
    // player is still waiting; a load in the background just stays ready.
    if (_adsController && _adsController->onWaitVideoReward) ShowRewardBaseVideo(_curPlacementNameReward, _isReward5s);
}

void MaxAdsController::OnRewardLoadFailed(const AdError& error) {
    if (_adsController) _adsController->CallEventRewardedVideoAdsNotReady();
    // Not reset by a successful load: within a run the wait grows to 60 s and stays there.
    if (_rewardReloadTimeout < 60) _rewardReloadTimeout += 20;
    _adInfoReward = {};
    MyLog::Log("[ADS] rewarded load failed (" + std::to_string(error.code) + " " + error.message + "), retry in " +
               std::to_string(int(_rewardReloadTimeout)) + " s");
    // The first wait is 20 s, longer than the default 7 s a player waits in ShowRewardBaseVideo,
    // so this retry comes too late for a request that is already waiting.
    Invoke("RequestRewardedVideo", _rewardReloadTimeout, [this] { RequestRewardedVideo(); });
}

// Unlike an interstitial in a reward role, a rewarded video pays nothing on display;
// OnRewardReceived sends that event.
void MaxAdsController::OnRewardDisplayed(const AdInfo& info) {
    _adInfoReward = info;
    HideLoading();
    Sound(_adsController, false);
    if (_adsController) _adsController->CallEventRewardedVideoAdsOpened();
}

void MaxAdsController::OnRewardClicked(const AdInfo& info) {
    _adInfoReward = info;
    UserAdsCounters::AddTotalClickAdsReward();
}

void MaxAdsController::OnRewardReceived(const AdInfo&) {
    if (_adsController) _adsController->CallEventRewardedVideoAdsRewardedUser();
}

void MaxAdsController::OnRewardHidden(const AdInfo&) {
    // Unmuted here too, so a video closed where no scene controller settles it leaves no silence.
    Sound(_adsController, true);
    CUtils::SetActionTime("show_ads");
    if (_adsController) _adsController->CallEventRewardedVideoAdsClosed();
    RequestRewardedVideo();
    if (_adsController) _adsController->resumeFromAds = false;
    EndShowBookkeeping();
    // Taken before the delay, because the reload above may put another ad's data in _adInfoReward
    // before the report is sent.
    std::string placement = _curPlacementNameReward, source = _adInfoReward.networkName;
    Timer::Schedule(this, 0.3f, [this, placement, source] {
        AdsAnalytics::AdClose(placement, "rewarded_video", source);
        if (_adsController) _adsController->SaveTotalRevAds();
    });
}

// Tries to save the reward with a loaded interstitial, passing on the placement originally asked
// for. On that path the bookkeeping stays open, since ShowIntertitial records a new show and the
// interstitial callbacks close it; without an interstitial it is closed here. A new rewarded video
// is requested either way.
void MaxAdsController::OnRewardDisplayFailed(const AdError& error, const AdInfo& info) {
    AdsAnalytics::AdShowFail(_curPlacementNameReward, "rewarded_video", error.code, info.networkName);
    HideLoading();
    Sound(_adsController, true);
    _rewardBackup = false;
    if (IsInterstitialAdReady()) {
        _rewardBackup = true;
        ShowIntertitial(ConstMax::PLACEMENT_BACK_UP_INTERSTITIAL, false, _curPlacementNameReward);
    } else {
        if (_adsController) _adsController->resumeFromAds = false;
        EndShowBookkeeping();
    }
    RequestRewardedVideo();
}
