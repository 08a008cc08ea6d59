// Shared dialog types: the number of each dialog template, how a dialog relates to the one
// already showing, which animation pair it plays, and the quest-notice kinds.
#pragma once

// Gives the dialog code its shared numbering and options. A DialogType value is an index into both
// the controller's template paths and the name table, and some code writes these numbers out as
// literals, so inserting or reordering members affects all of those places.
enum class DialogType {
    Setting = 0, Shop, HowtoPlay, ExtraWord, RewardedVideo, Rate, DailyReward, watchVideoDialog, buyRemoveAds,
    comeBack, dictionary, WinDailyPuzzle, AchivementDialog, WordList, LuckySpin, WelcomeGift, piggyBankDialog,
    SaleStarterKit, SaleDoubleGold, SaleSpecial, SaleRemoveAds, SaleSuper, SaleBigest, SaleDialog, BeeRewardDialog,
    BeeShopDialog, BeeIntroDialog, SaveProgressDialog, LoseMiniGame, MiniGame, restoreData, GuildeMiniGame,
    FeedbackRateDialog, FeedBackRateDoneDialog, QuadChapterReward, MiniGameWordSpellingHomeDialog,
    RewardIncellDialog, AllowTracking, Notification, Promotion, VipRewardDialog, VipRewardSignUpDialog, VipDialog,
    VipBenefit, VipMusicSelect, VipRewardReClaim, VipReSub, VipPuzzleIntro, CollectEvent, ButterflyGardenIntro,
    ButterflyGardenDialog, ButterflyGardenCollection, RewardGold, DailyChallenge, CollectWordDialog,
    CollectLeafDialog, CollectLetterDialog, CollectKeyDialog, ProfileInfoDialog, ChangeBackgroundDialog,
    FirstShowInter, BrainMaster, GiftBonus, BlackFridaySale
};
// Sizes the path and name tables. The assertion ties it to the last member, so a new last member
// must be named there and the count raised.
inline constexpr int kDialogTypeCount = 64;
static_assert(int(DialogType::BlackFridaySale) == kDialogTypeCount - 1);

// The enum member's name ("Setting", "Shop" ...); "" outside the table.
const char* DialogTypeName(int type);

// Tells ShowDialog what to do with the current dialog: refuse the new one, close the old, hide it,
// or leave it. SHOW_PREVIOUS is what the controller passes when it brings back a stacked dialog.
enum class DialogShow { DONT_SHOW_IF_OTHERS_SHOWING = 0, REPLACE_CURRENT = 1, STACK = 2, SHOW_PREVIOUS = 3, OVER_CURRENT = 4 };

enum class ShowDialogType { SCALE = 0, FADE = 1, SCALE_AND_FADE = 2 };

// Same order and count as DialogController::MessageNotify, which has 18 texts.
enum class NotifyType {
    QUEST_LOGIN_FB = 0, QUEST_15_lEVEL_IN_DAY, QUEST_5_LEVEL_DAILY_IN_GAME, QUEST_7_DAY_IN_A_ROW, QUEST_SHARE,
    QUEST_FEEDBACK, QUEST_POINT, QUEST_WATCH_VIDEO, QUEST_USE_SPIN, QUEST_USE_HINT, QUEST_PURCHASE, QUEST_INSTALL_QAB,
    QUEST_INSTALL_QEJ, QUEST_INSTALL_QLO, QUEST_NOTIFICATION, QUEST_ALLOW_TRACKING, QUEST_INSTALL_QUN,
    QUEST_INSTALL_QVE
};
