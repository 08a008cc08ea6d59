// What the start-up, home and level-select screens ask of neighbours that are built elsewhere
// (backgrounds and their downloads, partner apps, the butterfly garden, the daily challenge,
// the VIP track, the piggy bank, the quests, the sale packs, the event buttons). The owner of
// each service assigns its hook when it lands; an unset hook reads as "absent" or "no".
#pragma once
#include <functional>
#include <string>
#include <utility>

namespace ShellHooks {
// AssetBundleController (backgrounds and sale banners).
inline std::function<void()> fetchBGLoading;
inline std::function<void()> loadBGWithHome;
inline std::function<void(bool)> showHideBGLoading;
inline std::function<void(bool)> showHideBGHome;
inline std::function<void()> setBGLevelSelectVip;
inline std::function<void()> cleanMemoryVipBG;
inline std::function<void()> fetchBannerSale;
inline std::function<std::string()> getIconSpecialSale;  // sprite name, "" when none
// BackGroundController.
inline std::function<void()> fetchBg;
inline std::function<void()> clearEffectBackground;
// Loading's neighbours.
inline std::function<void()> promotionInitInstallApp;  // PromotionController.InitInstallApp
inline std::function<void()> butterfliesGardenInit;    // ButterfliesGardenController.Init
inline std::function<void()> dailyChallengeInit;       // DailyChallengeController.Init
// Home's neighbours.
inline std::function<void()> updateUIButterGarden;                  // ButtonButterGarden.UpdateUIButterGarden
inline std::function<void()> updateNumAchievement;                  // AchievementController.UpdateNumAchievement
inline std::function<std::string()> timeRefreshQuest;               // AchievementController.TimeRefreshQuest
inline std::function<bool(int)> checkTimeShowSaleIAP;               // IAPSaleManager.CheckTimeShowSale(type)
inline std::function<std::string()> textTimeStaterSale;             // IAPSaleManager.TextTimeStaterSale
inline std::function<void()> endEventPiggyBank;                     // DialogControllerNew.EndEventPiggyBank
inline std::function<void()> checkOpenFirstPiggyBank;               // DialogControllerNew.CheckOpenFirstPiggyBank
inline std::function<bool()> isPiggyBankOpen;                       // DialogControllerNew.IsPiggyBankOpen
inline std::function<int()> piggyGoldStart;                         // GetPiggyBankData().goldStart
inline std::function<void()> iconPiggyBankCheckShow;                // IconPiggyBank.CheckShow
inline std::function<bool()> vipCheckForNewDayVip;                  // VipPuzzleController.CheckForNewDayVip
inline std::function<void()> vipSetNewDayUnlock;                    // VipPuzzleController.SetNewDayUnlock
inline std::function<void()> luckySpinUpLabel;                      // LuckySpinDialog.UpLabelSpin(false)
inline std::function<std::string(int)> monthName;                   // DailyChallengeController.GetMonthName

inline void Reset() {
    fetchBGLoading = loadBGWithHome = setBGLevelSelectVip = cleanMemoryVipBG = fetchBannerSale = nullptr;
    showHideBGLoading = showHideBGHome = nullptr;
    getIconSpecialSale = nullptr;
    fetchBg = clearEffectBackground = nullptr;
    promotionInitInstallApp = butterfliesGardenInit = dailyChallengeInit = nullptr;
    updateUIButterGarden = updateNumAchievement = nullptr;
    timeRefreshQuest = textTimeStaterSale = nullptr;
    checkTimeShowSaleIAP = nullptr;
    endEventPiggyBank = checkOpenFirstPiggyBank = iconPiggyBankCheckShow = nullptr;
    isPiggyBankOpen = vipCheckForNewDayVip = nullptr;
    piggyGoldStart = nullptr;
    vipSetNewDayUnlock = luckySpinUpLabel = nullptr;
    monthName = nullptr;
}

template <class F, class... A>
void Call(const F& f, A&&... a) {
    if (f) f(std::forward<A>(a)...);
}
}  // namespace ShellHooks
