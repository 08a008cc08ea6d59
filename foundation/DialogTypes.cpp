/*
 * Turns a dialog number into its name for log messages, through a table indexed by the DialogType
 * value.
 */
#include "foundation/DialogTypes.h"

namespace {
// Must follow the enum's order by hand: index 14 is LuckySpin in both. Too many names fail to
// compile, but a missing one leaves a null pointer in the last slot.
constexpr const char* kNames[kDialogTypeCount] = {
    "Setting", "Shop", "HowtoPlay", "ExtraWord", "RewardedVideo", "Rate", "DailyReward", "watchVideoDialog",
    "buyRemoveAds", "comeBack", "dictionary", "WinDailyPuzzle", "AchivementDialog", "WordList", "LuckySpin",
    "WelcomeGift", "piggyBankDialog", "SaleStarterKit", "SaleDoubleGold", "SaleSpecial", "SaleRemoveAds",
    "SaleSuper", "SaleBigest", "SaleDialog", "BeeRewardDialog", "BeeShopDialog", "BeeIntroDialog",
    "SaveProgressDialog", "LoseMiniGame", "MiniGame", "restoreData", "GuildeMiniGame", "FeedbackRateDialog",
    "FeedBackRateDoneDialog", "QuadChapterReward", "MiniGameWordSpellingHomeDialog", "RewardIncellDialog",
    "AllowTracking", "Notification", "Promotion", "VipRewardDialog", "VipRewardSignUpDialog", "VipDialog",
    "VipBenefit", "VipMusicSelect", "VipRewardReClaim", "VipReSub", "VipPuzzleIntro", "CollectEvent",
    "ButterflyGardenIntro", "ButterflyGardenDialog", "ButterflyGardenCollection", "RewardGold", "DailyChallenge",
    "CollectWordDialog", "CollectLeafDialog", "CollectLetterDialog", "CollectKeyDialog", "ProfileInfoDialog",
    "ChangeBackgroundDialog", "FirstShowInter", "BrainMaster", "GiftBonus", "BlackFridaySale"};
}  // namespace

// The range check lets callers pass an unchecked int, such as a DialogType cast from a number
// outside the enum.
const char* DialogTypeName(int type) { return type >= 0 && type < kDialogTypeCount ? kNames[type] : ""; }
