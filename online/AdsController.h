// The ads facade: the one place the game asks for ads. It owns the interstitial rules (loaded,
// paced, unlocked by level, not removed), the banner rules, the daily caps of rewarded videos, the
// ad placements and the static events through which the game learns that a rewarded video opened,
// paid, closed or became available, or that an interstitial closed. Contact with the ads network
// goes through MaxAdsController.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "engine/Clock.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "foundation/ConfigController.h"

class MaxAdsController;

#include "online/AdsFormat.h"
// "banner", "interstitial", "rewarded_video", "aoa", "none".
std::string AdsFormatName(AdsFormat format);

// Placement names sent to the network and to analytics.
namespace ConstMax {
inline constexpr const char* PLACEMENT_BANNER_NAME = "bn_all";
inline constexpr const char* PLACEMENT_END_LEVEL_INTERSTITIAL = "is_endlevel";
inline constexpr const char* PLACEMENT_END_LEVEL_DAILY_INTERSTITIAL = "is_endlevel_daily";
inline constexpr const char* PLACEMENT_MINI_GAME_INTERSTITIAL = "is_minigame";
inline constexpr const char* PLACEMENT_BACK_UP_INTERSTITIAL = "is_rwbackup";
inline constexpr const char* PLACEMENT_RETURN_GAME_INTERSTITAL = "is_becomeactive";
inline constexpr const char* PLACEMENT_TIME_OUT_INTERSTITIAL = "is_time_out";
inline constexpr const char* PLACEMENT_MULTI_END_LEVEL_INTERSTITIAL = "is_multi_endlevel";
inline constexpr const char* PLACEMENT_END_LEVEL_REWARDED_VIDEO_5S = "is_rw_endlevel";
inline constexpr const char* PLACEMENT_SPIN_REWARDED_VIDEO_5S = "is_rw_spin";
inline constexpr const char* PLACEMENT_CELL_REWARDED_VIDEO = "is_rw_cell";
inline constexpr const char* PLACEMENT_IN_GAME_REWARDED_VIDEO = "rw_ingame";
inline constexpr const char* PLACEMENT_SHOP_REWARDED_VIDEO = "rw_shop";
inline constexpr const char* PLACEMENT_DAILY_REWARDED_VIDEO = "rw_daily";
inline constexpr const char* PLACEMENT_END_LEVEL_REWARDED_VIDEO = "rw_endlevel";
inline constexpr const char* PLACEMENT_END_CHAPTER_REWARDED_VIDEO = "rw_endchapter";
inline constexpr const char* PLACEMENT_COME_BACK_REWARDED_VIDEO = "rw_comeback";
inline constexpr const char* PLACEMENT_SPIN_REWARDED_VIDEO = "rw_spin";
inline constexpr const char* PLACEMENT_EXTRA_WORD_REWARDED_VIDEO = "rw_extrawords";
inline constexpr const char* PLACEMENT_MINI_GAME_REWARDED_VIDEO = "rw_minigame";
inline constexpr const char* PLACEMENT_MULTI_WIN_STREAK_REWARD_VIDEO = "rw_multi_win_streak";
inline constexpr const char* PLACEMENT_MULTI_QUEST_REWARD_VIDEO = "rw_quest";
inline constexpr const char* PLACEMENT_ACORN_REWARD_VIDEO = "rw_acorn";
inline constexpr const char* PLACEMENT_CANDY_REWARD_VIDEO = "rw_candy";
inline constexpr const char* PLACEMENT_VIP_RECLAIM_REWARD_VIDEO = "rw_vip_reclaim";
inline constexpr const char* PLACEMENT_REPLAY_DAILY = "rw_replaydaily";

// Account key and ad units: settings (WV_ADS_SDK_KEY, WV_ADS_BANNER_UNIT, WV_ADS_INTER_UNIT,
// WV_ADS_REWARDED_UNIT), with the local network's values as defaults.
const std::string& SdkKey();
const std::string& BannerAdUnit();
const std::string& InterstitialAdUnit();
const std::string& RewardedAdUnit();
}  // namespace ConstMax

// Remote values the ads read, with their local defaults, until the remote configuration holds them
// (the banner's level gate is FirebaseAnalyticsController::levelStartShowBannerAds, the paces are
// RemoteValuesSeam's, shared with the day cycle).
struct AdsRemote {
    static inline std::string periodInterstitial = "25-50-75|90-60-60-60";
    static inline int levelStartShowAds = 11;
    static inline int levelEnableReward = 11;
    static inline bool enableRewardEndChapter = true;
    static inline bool enableRewardExtraWord = true;
    static inline bool enableRewardShop = true;
    static inline bool enableRewardInGame = true;
    static inline int rewardShopGold = 25;
    static inline int rewardShopCap = 5;
    static inline int rewardInGameGold = 25;
    static inline int rewardInGameCap = 99;
    static inline bool applyDetectAnr = false;
    // Back to the local defaults (tests).
    static void Reset();
};

// Device guards the network adapter consults, until the device-memory manager holds them.
struct AdsDevice {
    static inline bool isDeviceCash = false;            // matched the crash-prone rules at start
    static inline bool activeRemoteDeviceCrash = false;  // the crash guard is on
};

class AdsController : public eng::Component {
public:
    static inline AdsController* instance = nullptr;

    static inline eng::Event<> RewardedVideoAdsReady;
    static inline eng::Event<> RewardedVideoAdsClosed;
    static inline eng::Event<> RewardedVideoAdsRewardedUser;
    static inline eng::Event<> RewardedVideoAdsNotReady;
    static inline eng::Event<> RewardedVideoAdsOpened;
    static inline eng::Event<> RewardedVideoAdsRewardedUserByInterBackUp;
    static inline eng::Event<> InterstitialAdsClosed;
    static inline eng::Event<> InterstitialAdsOpened;
    // The one reset callback: the scene controller that started last.
    static inline std::function<void()> OnResetCallBackReward;

    eng::Handle<MaxAdsController> maxAdsController;
    bool removeAdsDialogShowedInThisSession = false;
    bool isBannerShowing = false;
    bool isRequestBanner = false;  // never set
    int numWatchVideoOnSession = 0;
    bool onWaitVideoReward = false;
    int levelWatchVideoRewardEndGame = -99;
    double totalRevAds = 0;
    double totalRevAds24h = 0;
    int totalAOAView = 0;
    std::string placementRewardBackupForInter;
    eng::DateTime DateTimeInstallApp{};
    bool resumeFromAds = false;
    // With no adapter attached (the facade alone, as some tests wire it) the banner counts as loaded.
    bool bannerLoaded = true;
    int bannerRequests = 0;  // ShowBanner calls

    void InitAds();
    void RequestAds();
    bool IsInterstitialsReady() const;
    bool IsIntertitialsLoaded() const;
    bool IsActionAvaiable() const;
    bool CheckUnlockInterstital() const;
    bool CheckUnlockInterstitalAfterWin() const;
    int GetIntertitialPeriod() const;
    bool ShowInterstitial(const std::string& placementName);
    bool IsVideoRewaredReady() const;
    void ShowRewardBasedVideo(const std::string& placementName, bool isReward5s);
    bool ShowBanner();
    void HideBanner();
    // Mutes (false) or unmutes (true) sound effects and music.
    void OnOffAllSound(bool isOn);
    static void ResetCallBackReward() {
        if (OnResetCallBackReward) OnResetCallBackReward();
    }
    // True while the day's bonus, comeback, daily-reward and in-cell videos add up to less than 100.
    bool CheckCappingDailyBonusComeback() const;
    void SaveTotalRevAds();

    // Raised by the adapter.
    void CallEventRewardedVideoAdsReady() { RewardedVideoAdsReady.Raise(); }
    void CallEventRewardedVideoAdsNotReady() { RewardedVideoAdsNotReady.Raise(); }
    void CallEventRewardedVideoAdsOpened() { RewardedVideoAdsOpened.Raise(); }
    void CallEventRewardedVideoAdsRewardedUser() { RewardedVideoAdsRewardedUser.Raise(); }
    void CallRewardedVideoAdsRewardedUserByInterBackUp() { RewardedVideoAdsRewardedUserByInterBackUp.Raise(); }
    void CallEventRewardedVideoAdsClosed() { RewardedVideoAdsClosed.Raise(); }
    void CallEventInterstitialClosed() { InterstitialAdsClosed.Raise(); }
    void CallEventIntertitialsOpened() { InterstitialAdsOpened.Raise(); }
    void onInterstitialOpened() { InterstitialAdsOpened.Raise(); }
    void onInterstitialClosed() { InterstitialAdsClosed.Raise(); }
    void InitAdsNetwork() {
        removeAdsDialogShowedInThisSession = false;
        isBannerShowing = false;
    }

    // The stored "show_reward" action of a reward type ("show_reward7").
    static std::string ShowRewardAction(VideoRewardType type);
    // The period table of a pacing text: thresholds A, B, C then periods p0..p3; a bad text is
    // logged and keeps the built-in values for whatever did not parse.
    static std::array<int, 7> ParsePeriodInterstitial(const std::string& text);
    // Shows the "Ad unavailable" toast, or the outdated-Android one on a crash-listed device.
    static void ToastAdUnavailable();
    // "no_ad" with a network, "no_internet" without.
    static std::string NoAdAvailability();

    bool initDone() const { return init_; }
    std::string TypeName() const override { return "AdsController"; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool init_ = false;
    bool isRequestads_ = false;
};

namespace CUtils {
// Pacing, level gate (skipped for "is_rwbackup") and a loaded interstitial.
bool CheckShowIS(const std::string& placementName);
// The gated interstitial request every interstitial placement uses; true when one started.
bool ShowInterstitialAd(const std::string& placementName);
}  // namespace CUtils
