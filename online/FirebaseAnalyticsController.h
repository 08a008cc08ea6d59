// The game's analytics facade: starts the analytics SDK, sets the user properties, sends every
// event (queued until the SDK is ready, replayed 0.8 s apart), times levels, turns paid ad
// impressions into revenue events, and holds the remote configuration values.
#pragma once
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/Clock.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyTypes.h"
#include "online/AdsController.h"
#include "online/AdsFormat.h"
#include "platform/ads/AdNetwork.h"

// One event parameter: text, an integer or a floating-point number.
struct Parameter {
    std::string key;
    // Holds exactly one alternative, chosen by the constructor that ran, so code reading it has to
    // check the type before taking the value out.
    std::variant<std::string, long long, double> value;
    Parameter(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
    // Copies the characters into an owned string, so a queued event doesn't depend on the caller's
    // buffer. The pointer must not be null, because building a std::string from a null pointer is
    // undefined.
    Parameter(std::string k, const char* v) : key(std::move(k)), value(std::string(v)) {}
    // Widens to long long so that the variant needs only one integer type. A bool argument is
    // promoted to int, lands here too and is stored as 0 or 1. A size_t matches no overload best
    // and needs a cast.
    Parameter(std::string k, int v) : key(std::move(k)), value((long long)v) {}
    Parameter(std::string k, long long v) : key(std::move(k)), value(v) {}
    Parameter(std::string k, double v) : key(std::move(k)), value(v) {}
};
using Parameters = std::vector<Parameter>;

// The paid-impression record handed over by the ads SDK adapter.
using AdImpressionInfo = plat::ads::AdInfo;

// The event senders are member functions, so callers reach them through `instance`. The naming
// helpers, `services` and the banner level gate are static and can be used while no component
// exists.
class FirebaseAnalyticsController : public eng::Component {
public:
    // Starts null, so code that can run before the component exists has to test it first.
    static inline FirebaseAnalyticsController* instance = nullptr;
    // The banner level gate as last set; readable before the analytics start sets the defaults.
    static inline int levelStartShowBannerAds = 2;
    std::string TypeName() const override { return "FirebaseAnalyticsController"; }

    // What this facade calls in services that live elsewhere (ads, memory manager, realtime
    // database, dialogs that are not built yet). Unset hooks read as "absent" / false.
    struct Services {
        std::function<bool()> isDeviceLevelMedium;
        std::function<void()> initAds;
        std::function<bool()> realtimeDBExists;
        std::function<void()> initRealtimeDB;
        // MemoryManager.ActiveRemoteDeviceCrash() && MemoryManager.IsDeviceCash; unset: the ads
        // layer's device guards.
        std::function<bool()> isRemoteCrashDevice;
        std::function<bool()> vipWinDialogExists;
        // Decides how a missing ad is explained: "no_ad" when this returns true, "no_internet"
        // when it returns false or is unset.
        std::function<bool()> hasInternet;
        // Read by TapRewardedAd for its ad_availability parameter. While it is unset, the tap is
        // reported as if no video were ready.
        std::function<bool()> rewardedVideoReady;
        // A result of 0 or more replaces the general level number in AppInitiateInterstitial
        // during main play. With -1, or with the hook unset, the general number stays.
        std::function<int()> mainPlayingLevel;  // MainController.currentPlayingLevel, -1 without one
        std::function<int()> vipPlayingLevel;   // MainVipPuzzleController.currentPlayingLevel, -1 without one
        // True changes the end-level tap placement from "rw_endlevel" to "is_rw_endlevel".
        std::function<bool()> endLevelFiveSecondMode;  // the end-level video button runs its five-second mode
        // The end-chapter tap report doubles this number, so 120 is sent as 240. An unset hook
        // counts as 0.
        std::function<int()> endChapterGold;           // the end-of-level dialog's chapter gold
    };
    // Being static, the hooks can be installed before the component is created. The event senders
    // test a hook before calling it, so a partly filled set is valid.
    static inline Services services;

    // An event waiting to be sent. It owns its name and parameters by value, so a late send
    // carries the figures of the moment the event was raised. `hasParam` tells an event raised
    // without a list from one raised with an empty list.
    struct PenddingEvent {
        std::string name;
        Parameters param;
        bool hasParam = false;
    };

    // --- start-up ---
    std::string dependencyStatus = "unavailable";
    bool firebaseInitialized = false;
    bool OnTaskInit() const { return onTaskInit; }
    // The same name reads without an argument and writes with one. PromotionViewItemList below
    // follows the same pattern.
    bool LoadingSceneDone() const { return loadingSceneDone; }
    void LoadingSceneDone(bool v) { loadingSceneDone = v; }
    void Init();
    void InitializeFirebase();

    // --- sending ---
    void SendEvent(const std::string& eventName);
    // The list is an ordered vector: parameters stay in the order given, and a key given twice
    // isn't merged.
    void SendEvent(const std::string& eventName, const Parameters& parameters);
    // Returns a reference to the live queue, not a snapshot. Iterators into it can become invalid
    // as soon as events are added or removed.
    const std::vector<PenddingEvent>& PendingEvents() const { return _pendingEventHasParam; }

    // --- user properties ---
    void SetUserPropertyRemoveAds();
    void SetUserPropertyABGroup();
    void SetUserPropertyMainLevel();
    void SetUserPropertyInstallVersion();
    void FirebaseAnalyticsLogin();
    static std::string ConvertNameABGroup();

    // --- level and puzzle names ---
    static std::string GetPuzzleName(PlayMode playMode);
    static std::string GetCurrentPuzzleName();
    // Returns a number despite its name. It is the default level_name of the event catalogue, and
    // LevelUp sends it plus one.
    static int GetCurrentLevelName();
    static int GetLevelNamePlayingAfterWin();

    // --- level timing ---
    void SetOnPlay();
    void SaveDurationPlayLevel();
    // While this is true, LevelEnd can send its timed report. LevelEnd sets it back to false
    // whichever report it sends.
    bool OnPlay() const { return _onPlay; }

    // --- paid impressions ---
    void AdImpressionFromMax(const AdImpressionInfo* adInfo, AdsFormat adsFormat);
    static std::string FormatAdNetwork(const std::string& network);

    // --- remembered texts ---
    // Also written by the sale buttons and read by the purchase flow.
    std::string SalePlacementIAP;
    // Last promotion passed to ViewItemList or to the setter below.
    const std::string& PromotionViewItemList() const { return _promotionViewItemList; }
    void PromotionViewItemList(const std::string& v) { _promotionViewItemList = v; }

    // --- event catalogue (FirebaseAnalyticsEvents.cpp) ---
    void SendEventTutorialBegin();
    void SendEventTutorialComplete();
    void SendStartLevel(int level);
    void LevelStart(const std::string& puzzleName, int levelName, bool replay);
    // `swipe` and `puzzleWord` reach the event only in the timed report, which needs both
    // `hasDurationPlay` and a running play. Otherwise they are dropped and only puzzle, level and
    // attempt are sent.
    void LevelEnd(const std::string& puzzleName, int levelName, bool hasDurationPlay, int attempt, int swipe = 0,
                  int puzzleWord = 0);
    void LevelUp();
    void CheckOutOfHint();
    void OutOfHint(const std::string& puzzleName, int levelName);
    // The caller names the puzzle and level here, whereas SpendVirtualCurrency reads the current
    // ones itself.
    void EarnVirtualCurrency(VirtualCurrencyNameType type, int value, VirtualCurrencyFrom from,
                             const std::string& puzzleName, int levelName, const std::string& extend);
    void SpendVirtualCurrency(ItemName itemName, VirtualCurrencyNameType type, int value, VirtualCurrencyFrom from,
                              const std::string& extend);
    void AppInitiateInterstitial(const std::string& adPlacement, const std::string& adAvailability);
    void PushEventTapReward(VideoRewardType videoRewardType);
    void CheckPushTapRewardedAd(const std::string& placementAds);
    // A negative `rewardValue` leaves reward_value out of the event. 0 is a real amount and is
    // sent.
    void TapRewardedAd(const std::string& adPlacement, const std::string& rewardItem, int rewardValue = -1);
    void AdShowFail(const std::string& adPlacement, const std::string& adFormat, int errorCode,
                    const std::string& adSource);
    void Adclose(const std::string& adPlacement, const std::string& adFormat, const std::string& adSource);
    void ViewItemList(const std::string& salePlacement, const std::string& promotion);
    // productId / productName: the item and display names of the placement (shop catalogue).
    void ViewItem(const std::string& productId, const std::string& productName, const std::string& placementPromotion,
                  const std::string& salePlacement = "", const std::string& promotionCustom = "");
    // Opens a checkout by setting a stored flag, which InAppPurchase or PurchaseFail clears again.
    void BeginCheckout(const std::string& itemName, const std::string& productName, const std::string& salePlacement,
                       const std::string& promotion);
    void InAppPurchase(const std::string& itemName, const std::string& productName, const std::string& salePlacement,
                       const std::string& promotion, int purchaseNo, const std::string& orderId, float price,
                       const std::string& currency);
    void PurchaseFail(const std::string& itemName, const std::string& productName, const std::string& salePlacement,
                      const std::string& promotion, const std::string& error);
    void RestorePurchase();
    static std::string GetEventName(const std::string& typeEventName);
    void GameEventStart(const std::string& eventName);
    void ViewGameEvent(const std::string& eventName);
    void UnlockEventPrize(const std::string& eventName, int eventProgress);
    void ClaimEventPrize(const std::string& eventName, int eventProgress);
    void OpenTrivia();
    void StartTrivia();
    void UnlockTriviaPrize(int progress);
    void ClaimTriviaPrize(int progress);
    void ClaimRewardBlackFriday(int value, const std::string& virtualCurrencyName);
    void BuyItemDiscount(VirtualCurrencyNameType item, int value, int coinSpend);
    void SendEventUnlockAchievement(const std::string& achievementId);
    void SendEventOpenMinigame();
    void SendEventOpenChangeBackground();
    void SendEventClickYourBackground(bool statusAccess);
    void SendEventChangeBGSuccess(const std::string& type);
    void SendEventChangeBGFail(const std::string& errorMessage);
    void DetectAnr(const eng::DateTime& dateTime);
    void GameDataError(const std::string& keyName);
    // Senders nothing calls yet.
    void StartDaisy();
    void EndDaisy();
    void ViewDaisy();
    void UnlockDaisyPrize(int progress);
    void ClaimDaisyPrize(int progress);
    void ViewBlackFridayEvent(const std::string& salePlacement);
    void OpenShop();
    void GameEventEnd(const std::string& eventName);
    void UserLimitAds(int group, int anr, int anr14D);
    void CheckPushEventRevenueReach1() {}
    static std::string GetPlacementName(int videoRewardType);
    static std::string FormatPlacementIAP(int placementIAP);
    // Returns an empty string for a key that isn't in its table, so test the result before using
    // it as an event name.
    static std::string IapEventName(const std::string& productKey);

    // --- remote configuration (FirebaseRemoteConfig.cpp) ---
    void InitDefaultConfigAds();
    void InitRemoteConfig();
    void FetchComplete();
    void LogRemoteConfig() const;
    void PublishToAds() const;
    bool InitRemoteConfigDone() const { return _initRemoteConfigDone; }
    // Carries no arguments, so a listener reads the values it needs through the getters below.
    eng::Event<> onInitRemoteConfigDone;

    // The values behind these getters start at 0, false or empty text. Read too early, they look
    // the same as a setting that was really configured that way.
    int PeriodIntertitialsActive() const { return _periodIntertitialsActive; }
    int LevelStartShowAds() const { return _levelStartShowAds; }
    // Reads the member field, which starts at 0. The static levelStartShowBannerAds is a separate
    // variable that starts at 2, so the two can differ.
    int LevelStartShowBannerAds() const { return _levelStartShowBannerAds; }
    int LevelEnableReward() const { return _levelEnableReward; }
    int GoldRewardEndlevelSmall() const { return _goldRewardEndlevelSmall; }
    int GoldRewardEndlevelBig() const { return _goldRewardEndlevelBig; }
    // Also the amount reported when the player taps the shop's reward video.
    int RewardShopGold() const { return _rewardShopGold; }
    int RewardShopCap() const { return _rewardShopCap; }
    int RewardShopPace() const { return _rewardShopPace; }
    int RewardInGameGold() const { return _rewardInGameGold; }
    int RewardInGameCap() const { return _rewardInGameCap; }
    int RewardInGamePace() const { return _rewardInGamePace; }
    int RewardSpinCap() const { return _rewardSpinCap; }
    int RewardSpinPace() const { return _rewardSpinPace; }
    int RewardSpinDailyFree() const { return _rewardSpinDailyFree; }
    int TimeBackHome() const { return _timeBackHome; }
    // A text setting, separate from the integer behind PeriodIntertitialsActive despite the
    // similar name.
    const std::string& PeriodInterstitial() const { return _periodInterstitial; }
    const std::string& PromotionStr() const { return _promotionStr; }
    bool PromotioneEnable() const { return _promotioneEnable; }
    bool EnableAbTest() const { return _enableAbTest; }
    // While this returns true, AppInitiateInterstitial sends nothing and leaves the remembered ad
    // context alone.
    bool ApplyDetectAnr() const;
    bool EnableRewardShop() const { return _enableRewardShop; }
    bool EnableRewardDaily() const { return _enableRewardDaily; }
    bool EnableRewardEndLevel() const { return _enableRewardEndLevel; }
    bool EnableRewardEndChapter() const { return _enableRewardEndChapter; }
    bool EnableRewardComeback() const { return _enableRewardComeback; }
    bool EnableRewardSpin() const { return _enableRewardSpin; }
    bool EnableRewardIngame() const { return _enableRewardInGame; }
    bool EnableRewardExtraWord() const { return _enableRewardExtraWord; }
    int NumWordExtraCollect() const { return _numWordExtraCollect; }
    int RewardWelcomeBackDailyBonusCap() const { return _rewardWelcomeBackDailyBonusCap; }
    bool EnableSubIap() const { return _enableSubIap; }

    // Remote values held as ints, by field (the key table reaches them through these).
    int _periodIntertitialsActive = 0, _levelStartShowAds = 0, _levelStartShowBannerAds = 0, _levelEnableReward = 0,
        _goldRewardEndlevelSmall = 0, _goldRewardEndlevelBig = 0, _rewardShopGold = 0, _rewardShopCap = 0,
        _rewardShopPace = 0, _rewardInGameGold = 0, _rewardInGameCap = 0, _rewardInGamePace = 0, _rewardSpinCap = 0,
        _rewardSpinPace = 0, _rewardSpinDailyFree = 0, _timeBackHome = 0;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // True makes AppInitiateInterstitial return before it sends anything.
    static bool RemoteCrashDevice();
    void SendToSdk(const std::string& eventName, const Parameters* parameters);
    void StartDone();
    eng::Routine ReplayPending();
    // The senders for interstitial starts, rewarded taps, failed shows and closed ads call this
    // just before SendEvent, with the same puzzle and level that go into the event.
    void RememberAdContext(const std::string& puzzleName, int levelName);
    // Gives LevelEnd its timing value. LevelEnd calls it before setting the stored play time of
    // the mode to 0, and that order has to stay.
    int FoldPlayTime();

    bool onTaskInit = false;
    bool loadingSceneDone = false;
    eng::DateTime _timeStartLevel;
    // Guards the timed level_end report. Once LevelEnd has cleared it, another LevelEnd takes the
    // short form until a play is started again.
    bool _onPlay = false;
    bool _isSetUserPropertyABGroup = false;
    // Kept in a vector so that the order in which events were raised is preserved.
    std::vector<PenddingEvent> _pendingEventHasParam;
    std::string _promotionViewItemList;
    std::string _currentPuzzleName;
    int _curentLevelName = 0;

    bool _initRemoteConfigDone = false;
    std::string _periodInterstitial, _promotionStr;
    bool _promotioneEnable = false, _enableAbTest = false, _applyDetectAnr = false;
    bool _enableRewardShop = false, _enableRewardDaily = false, _enableRewardEndLevel = false,
         _enableRewardEndChapter = false, _enableRewardComeback = false, _enableRewardSpin = false,
         _enableRewardInGame = false, _enableRewardExtraWord = false, _enableSubIap = false;
    int _numWordExtraCollect = 0, _rewardWelcomeBackDailyBonusCap = 0;
};
