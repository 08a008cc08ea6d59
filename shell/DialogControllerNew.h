// The app-wide keeper of time on the persistent object: the preference flush, the day and session
// cycle, the sale timers and countdown texts, the event windows and the small box rewards.
// Every moment is local wall time unless a name says UTC.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/ConfigController.h"
#include "foundation/DialogTypes.h"
#include "foundation/MonoUtils.h"
#include "modes/ModesSeam.h"
#include "shell/BannerSaleConfig.h"
#include "shell/SessionRecords.h"

class DialogControllerNew : public eng::Component {
public:
    static inline DialogControllerNew* instance = nullptr;
    static DialogControllerNew* Instance() { return instance; }

    DialogControllerNew();
    std::string TypeName() const override { return "DialogControllerNew"; }

    // ---- Preference flush ----
    // false: flush now. true: the first request flushes now, later ones 2 s after the last.
    void SaveData(bool maybeDelay);
    void DelaySaveData();

    // ---- Day and session cycle ----
    void CheckComeBackReadyStart();
    void CheckComeBackReady();
    // The day change with storing (the comeback check) and without.
    bool CheckForNewDay(float periodDay);
    bool CheckForNewDay_2(float periodDay);
    void SetDateTimeShowDailyBonus();
    void ResetParametersForNewDay();
    void ResetParametersForNewSession();
    static void ResetDailyReward();
    static void ResetDailyData();
    void CheckNewDayUTC();
    void CheckAndResetDataForNewDayUtc(bool test);
    // Asks the time service for UTC now; a failed request answers with the device's UTC clock,
    // a reply that is not the expected JSON does not answer.
    void GetServerTimeUtc(std::function<void(eng::DateTime)> callback);
    // The time service's JSON reply as a UTC moment.
    static std::optional<eng::DateTime> ParseServerTime(const std::string& body);
    bool CheckTimeShowInter();
    eng::TimeSpan RemainingTime() const { return remainingTime; }

    // ---- Logs and milestones ----
    void InitIapBill();
    void AddIapBill(const std::string& dateTime, const std::string& idIap);
    std::string GetIapBillLog() const;
    void InitGoldByLevel();
    void UpdateGoldByLevel(int level, int gold);
    const std::optional<GoldByLevel>& GetGoldByLevel() const { return _goldByLevel; }
    bool CheckInDayD0() const;
    void SendEventLevel();
    void CollectDailyEvent();
    void OpenSpinDialogEvent();
    // The install-day rewarded-video count milestones (DialogControllerNewRewards.cpp).
    void SendRewardCountEvent();

    // ---- "Something went wrong" panel ----
    void ShowDialogSomeThinkWrong();
    void OnClickReloadGame();

    // ---- Countdown texts ----
    static std::string FormatTimeEnd(eng::TimeSpan t);
    static std::string FormatTimeSaleRemoveAdsInDialog(eng::TimeSpan t);
    static std::string FormatTimeTextOnly(eng::TimeSpan t);
    // The day and hour letters of the short countdowns in the player's language ("d" and "h" in
    // English, as the day-and-hour form of FormatTime writes them).
    static std::string DayUnit();
    static std::string HourUnit();
    static std::string FormatTime(eng::TimeSpan t);
    static std::string FormatTimeEndEndLess(eng::TimeSpan t);
    static std::string FormatTimeEndMini(eng::TimeSpan t);
    static std::string FormatTimeEndCandy(eng::TimeSpan t);
    static std::string FormatTimeEndShort(eng::TimeSpan t);
    static std::string FormatTimeSaleSpin(eng::TimeSpan t);
    // The sale buttons' short form, the piggy bank's "hh:mm:ss" with hours counting days, and
    // the rewarded-video cool-down ("mm:ss", from an hour "hh:mm:ss"; empty at 0 or less).
    static std::string FormatTimeSaleShort(eng::TimeSpan t);
    static std::string FormatTimePiggyShort(eng::TimeSpan t);
    static std::string FormatCoolDown(int seconds);

    // ---- Sale timers and offers ----
    bool CheckTimeShowSale(DialogType dialogType);
    bool IsSaleReady(DialogType dialogType);
    bool CheckTimeShowRemoveAds();
    void CheckShowSaleHint();
    bool CheckCanShowBlackFridaySale();
    static std::string GetBlackFridaySaleTimeRemaining();
    bool IsHasSpecialEvent();
    bool SpeicalEventOnTime(const std::optional<BannerSaleConfig>& config);
    bool IsSpecialX3();
    void ShowDialogSaleSpecial();
    static std::string ConvertDateTimeRemote(const std::string& data, bool isStart);
    bool HasShowVipDialog() const { return false; }
    bool HasShowVipReSub() const { return false; }
    void ShowDialogUpdateGame();
    void UpdateGame();
    bool UpdateDialogShow() const { return updateDialogShow; }
    static void OnshowDialogSale();
    static inline eng::Event<> OnShowDialogSale;

    const std::string& TextTimePiggy() const { return textTimePiggy; }
    const std::string& TextTimePiggyShort() const { return textTimePiggyShort; }
    const std::string& TextTimeDoubleSale() const { return textTimeDoubleSale; }
    const std::string& TextTimeDoubleSaleShort() const { return textTimeDoubleSaleShort; }
    const std::string& TextTimeSpecialSale() const { return textTimeSpecialSale; }
    const std::string& TextTimeSpecialSaleShort() const { return textTimeSpecialSaleShort; }
    const std::string& TextTimeRemoveAdsSale() const { return textTimeRemoveAdsSale; }
    const std::string& TextTimeRemoveAdsSaleInDialog() const { return textTimeRemoveAdsSaleInDialog; }
    const std::string& TextTimeBigestSale() const { return textTimeBigestSale; }
    const std::string& TextTimeBigestSaleShort() const { return textTimeBigestSaleShort; }
    const std::string& TextTimeSuperSale() const { return textTimeSuperSale; }
    const std::string& TextTimeEndLessReward() const { return textTimeEndLessReward; }

    // ---- Event windows and small rewards ----
    bool CheckIfCanStartMiniGame();
    void StartMinigameEvent();
    void EndMinigameEvent();
    bool HasEventMiniGame();
    eng::TimeSpan GetRemainTimeOfMinigameEvent();
    void ShowDialogWordSpelling(WordSpellingDialogStatus dialogStatus, bool isFirstLaunch);
    bool IsCanShowIntroQuad();
    bool IsEventEquaChapterReward();
    static eng::DateTime GetTimeEndEventQuadChapterReward();
    int GetNumEventOn();
    std::string GetTimeLeftReward(VideoRewardType rwType);
    std::string GetTimeLeftRewardFullCap(VideoRewardType rwType);
    void ShowClaimAdsRewardDialog();
    void ClaimAdsReward();
    void ShowGuideAdsReward();
    void HideGuideAdsReward();
    int GetRandomItemReward();
    // Fills the label text, the amount and the flying kind of box reward `id` (0 to 7).
    void ChangeItemToTextAndValue(int id, std::string& text, int& valueEarn, ItemFly& itemFly) const;
    void DeactivateButtonBonusGift();
    // The endless-reward strip over the current dialog (faded out meanwhile), else under `parents`.
    void OpenEndlessReward(eng::Node* parents, std::vector<TypeReward> typeRewards, std::vector<int> goldRewards,
                           std::function<void()> callback);
    void CloseEndLessReward(eng::Node* animEndless, eng::CanvasGroup* currentDialog, std::function<void()> callback);
    static inline eng::Event<> OnClaimAdsReward;
    static inline eng::Event<> OnHideGuideAdsReward;

    // ---- State read by other parts ----
    bool HasColectVipReward() const { return _hasColectVipReward; }
    void HasColectVipReward(bool v) { _hasColectVipReward = v; }
    bool HasColectVipRewardPurchase() const { return _hasColectVipRewardPurchase; }
    void HasColectVipRewardPurchase(bool v) { _hasColectVipRewardPurchase = v; }
    bool LevelFirstNewDay() const { return _levelFirstNewDay; }
    void LevelFirstNewDay(bool v) { _levelFirstNewDay = v; }
    bool HasSuperSaleShow() const { return _hasSuperSaleShow; }
    void HasSuperSaleShow(bool v) { _hasSuperSaleShow = v; }
    bool BigestSaleShowThisSesson() const { return _bigestSaleShowThisSesson; }
    void BigestSaleShowThisSesson(bool v) { _bigestSaleShowThisSesson = v; }
    int NumLevelPassOnSession() const { return _numLevelPassOnSession; }
    void NumLevelPassOnSession(int v) { _numLevelPassOnSession = v; }
    bool IsShowDailyRewardInsession() const { return _isShowDailyRewardInsession; }
    bool NotShowDialog() const { return _notShowDialog; }

    eng::DateTime timeStartSession;  // UTC
    eng::DateTime timeNextBackHome;
    eng::DateTime timeNextShowInter;
    eng::DateTime timePRevious;
    eng::DateTime nextDay;
    bool IsShowFeedBackQuest = false;
    bool IsShowFeedBackRate = false;
    bool claimAdsRewardDialogActive = false;

    bool onSaveData = false;
    bool dialogSomeThinkWrongActive = false;
    eng::Handle<eng::Node> dialogSomeThinkWrong;
    eng::Handle<eng::Node> updateGameDialog;
    eng::Handle<eng::Node> claimAdsRewardDialog;
    eng::Handle<eng::Node> guideAdsReward;
    eng::Vec3 posMoveGold;
    // Where UpdateGame sends the player; unset: the link is only logged.
    static inline std::function<void(const std::string& url)> openURL;

    std::array<int, 8> rewardValue{40, 50, 80, 1, 1, 1, 2, 4};
    // The piggy bank's cycles as (goldStart, goldFull, goldAddd).
    struct PiggyBankData {
        int goldStart, goldFull, goldAddd;
    };
    static inline const std::vector<PiggyBankData> piggyBankData{{2400, 3000, 20}, {1200, 1500, 10}, {1500, 1800, 10}};

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    void InitDataStart();
    void CountDownAndReset();
    void CheckCanResetFromServer(bool isNextDay);
    void OnTimeChange();
    bool CheckTimeBackHome();
    void LoadHomeEndResetSession();
    void OnPause();
    void OnResume();
    void PauseResumeTail();
    // The daily reward (or, when the welcome-back gift is unclaimed and allowed, the comeback
    // dialog) 0.5 s from now.
    void ShowDailyRewardLater(bool allowWelcomeBack);
    void ShowDialogLater(DialogType type);
    static void ResetBlackFridayPicks();

    eng::TimeSpan remainingTime;
    bool hasReturned = false;
    bool updateDialogShow = false;
    bool _isShowDailyRewardInsession = false;
    bool _notShowDialog = false;
    bool _hasColectVipReward = false;
    bool _hasColectVipRewardPurchase = false;
    bool _levelFirstNewDay = false;
    bool _hasSuperSaleShow = false;
    bool _bigestSaleShowThisSesson = false;
    int _numLevelPassOnSession = 0;
    std::optional<IapBill> _iapBill;
    std::optional<GoldByLevel> _goldByLevel;

    std::string textTimePiggy, textTimePiggyShort, textTimeDoubleSale, textTimeDoubleSaleShort, textTimeSpecialSale,
        textTimeSpecialSaleShort, textTimeRemoveAdsSale, textTimeRemoveAdsSaleInDialog, textTimeBigestSale,
        textTimeBigestSaleShort, textTimeSuperSale, textTimeEndLessReward;

    std::vector<int> _randomItemReward;
    int _countGetRandom = 0;
};
