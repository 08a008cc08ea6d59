/*
 * Runs the scene work that the controllers share and turns a finished rewarded video into its
 * payout. Start subscribes four handlers to the static ad events, and OnDestroy takes them off
 * again. Opening a video clears _closeDone and _rewardDone, a reward notification sets
 * _rewardDone, and the close then pays through ExcuteReward or, without a reward, goes to
 * NoReward. Which video it was is read from ConfigController's videoRewardType at that moment, so
 * that field must be set before the ad settles and stay unchanged until then. Dialogs are looked
 * up at payout time, and a missing one is skipped.
 */
#include "foundation/BaseController.h"

#include <iterator>

#include "engine/Engine.h"
#include "events/AchievementController.h"
#include "events/LuckySpinDialog.h"
#include "foundation/CUtilsGeneral.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsTime.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/MonoUtils.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/ScreenFader.h"
#include "foundation/Timer.h"
#include "level/ExtraWordDialog.h"
#include "level/MainController.h"
#include "level/WinVeskoDialog.h"
#include "modes/ComeBackDialog.h"
#include "modes/DailyChallengeDialog.h"
#include "modes/DailyRewardDialogV2.h"
#include "modes/LoseMiniGameDialog.h"
#include "modes/MainVipPuzzleController.h"
#include "modes/WordRegionVipPuzzle.h"
#include "online/AdsController.h"
#include "online/BonusGiftDialog.h"
#include "online/FirebaseAnalyticsController.h"
#include "online/GameAnalyticsController.h"
#include "online/OutOfVideoDialog.h"
#include "online/UserDetectController.h"
#include "online/WatchDialog.h"
#include "puzzle/WordRegion.h"
#include "shell/BackGroundController.h"
#include "shell/DialogControllerNew.h"
#include "shop/SpecialDealItem.h"
#include "shop/VipRewardReClaimDialog.h"

namespace {

// Null when there is no dialog controller, so callers test the one result and need no check of
// their own on the controller.
template <class T>
T* Current() {
    return DialogController::instance ? DialogController::instance->GetCurrentAs<T>() : nullptr;
}

void OpenRewardedVideoDialog() {
    if (DialogController::instance) DialogController::instance->ShowDialog(DialogType::RewardedVideo, DialogShow::STACK);
}

// The watch dialog refreshed in its doubled form.
void UpdateWatchX2(WatchDialog* watch) {
    // The flag is shared state on the dialog controller, so it is raised just around UpdateUI and
    // lowered straight after. Left on, it would still mark later refreshes of the dialog as
    // doubled.
    if (!watch) return;
    auto* dc = DialogController::instance;
    if (dc) dc->IsWatchVideoX2 = true;
    watch->UpdateUI();
    if (dc) dc->IsWatchVideoX2 = false;
}

}  // namespace

void DonotDestroyOnLoad::Awake() {
    // Instance() gives null for a destroyed keeper as well, so a new object can take the place
    // once the old one is gone.
    if (!Instance())
        instance_ = eng::HandleOf(this);
    else if (Instance() != this)
        node()->Destroy();
    node()->DontDestroyOnLoad();
}

// The enum's number is the index into the table, so the names must stay in the enum's order and a
// new reward type needs its name at the matching place. With twenty names, 19 gives
// "REPLAY_DAILY", while 20 or a negative number gives "UNKNOWN" instead of reading outside the
// table.
const char* BaseController::NameOf(VideoRewardType type) {
    static constexpr const char* names[] = {
        "BONUS_GIFT", "SPIN", "DAILY_REWARD", "COME_BACK", "END_LEVEL", "END_CHAPTER", "EXTRA_WORD",
        "WATCH_VIDEO", "LOSE_MINI_GAME", "MULTI_STREAT", "DOUBLE_REWARD_STREAK", "QUEST", "ACORNMASTER",
        "WATCH_VIDEO_X2", "CANDY", "CELL_HINT_REWARD", "REWARD_VIP_RECLAIM", "SPECIAL_DEAL", "IN_GAME",
        "REPLAY_DAILY"};
    int i = int(type);
    return i >= 0 && i < int(std::size(names)) ? names[i] : "UNKNOWN";
}

void BaseController::Awake() {
    // The keeper survives scene changes, so the controller of a later scene finds it alive and
    // makes no second one. An empty template path turns the step off.
    if (!DonotDestroyOnLoad::Instance() && !donotDestroyOnLoad.empty())
        eng::Templates::Instantiate(donotDestroyOnLoad, nullptr);
    // The path tweens are two-dimensional already in this engine.
    numofEnterScene = CUtils::IncreaseNumofEnterScene(sceneName);
}

void BaseController::Start() {
    if (DialogControllerNew::instance) DialogControllerNew::instance->SaveData(false);
    auto life = lifetime();
    // The tokens are kept in the order of the subscriptions, and OnDestroy relies on it: each
    // token must go back to the event that issued it.
    tokens_[0] = AdsController::RewardedVideoAdsOpened.Subscribe(life, [this] { HandleRewardedVideoAdsOpened(); });
    tokens_[1] = AdsController::RewardedVideoAdsRewardedUser.Subscribe(life, [this] { HandleRewardBasedVideoRewarded(); });
    tokens_[2] = AdsController::RewardedVideoAdsRewardedUserByInterBackUp.Subscribe(
        life, [this] { HandleVideoAdsRewardedUserByInterBackUp(); });
    tokens_[3] = AdsController::RewardedVideoAdsClosed.Subscribe(life, [this] { RewardedVideoAdsClosed(); });
    // Tells OnDestroy that the tokens are real. A controller destroyed before its Start ran still
    // holds four zeros, which must not be passed to Unsubscribe.
    subscribed_ = true;
    // The reset keeps pointing here after this controller is gone; it then does nothing.
    eng::Handle<BaseController> self = eng::HandleOf(this);
    // This is a single static slot, not a subscription: the controller that started last owns it,
    // and OnDestroy leaves it set. That is why the lambda holds a handle and tests it, where a
    // captured this would dangle.
    AdsController::OnResetCallBackReward = [self] {
        if (auto* c = self.get(); c && !c->destroyed()) c->ResetCallBackReward();
    };
    if (auto* bg = BackGroundController::Instance) {
        if (bg->camRenBgCur) bg->camRenBgCur->node()->SetActive(false);
        if (bg->camRenBGNext) bg->camRenBGNext->node()->SetActive(false);
    }
}

void BaseController::OnDestroy() {
    if (!subscribed_) return;
    AdsController::RewardedVideoAdsOpened.Unsubscribe(tokens_[0]);
    AdsController::RewardedVideoAdsRewardedUser.Unsubscribe(tokens_[1]);
    AdsController::RewardedVideoAdsRewardedUserByInterBackUp.Unsubscribe(tokens_[2]);
    AdsController::RewardedVideoAdsClosed.Unsubscribe(tokens_[3]);
    subscribed_ = false;
}

void BaseController::HandleRewardedVideoAdsOpened() {
    MyLog::Log("[ADS] HandleRewardedVideoAdsOpened");
    // A new video starts with both flags down, so a reward notification left over from an earlier
    // one cannot pay for it.
    _closeDone = _rewardDone = false;
}

void BaseController::HandleRewardBasedVideoRewarded() {
    MyLog::Log("[ADS] HandleRewardBasedVideoRewarded");
    _rewardDone = true;
    if (_closeDone) ExcuteReward();
}

void BaseController::HandleVideoAdsRewardedUserByInterBackUp() {
    MyLog::Log("[ADS] HandleVideoAdsRewardedUserByInterBackUp");
    _rewardDone = true;
    if (_closeDone) ExcuteReward();
}

void BaseController::RewardedVideoAdsClosed() {
    MyLog::Log("[ADS] RewardedVideoAdsClosed");
    // The close settles the video. If the reward was already notified it is paid, otherwise
    // NoReward brings the screen back. The flags are cleared last, so a second close without a new
    // reward notification ends in NoReward and does not pay twice.
    _closeDone = true;
    if (_rewardDone)
        ExcuteReward();
    else
        NoReward(ConfigController::instance ? ConfigController::instance->videoRewardType : VideoRewardType::BONUS_GIFT);
    ResetCallBackReward();
}

void BaseController::ResetCallBackReward() {
    MyLog::Log("[ADS] ResetCallBackReward");
    _closeDone = _rewardDone = false;
}

void BaseController::ExcuteReward() {
    auto* config = ConfigController::instance;
    // The reward type lives in the game state, so without it there is nothing to pay or count, and
    // the method stops before it touches any counter.
    if (!config) {
        MyLog::LogError("[ADS] ExcuteReward: no game state");
        return;
    }
    VideoRewardType type = config->videoRewardType;
    MyLog::Log(std::string("[ADS] ExcuteReward: ") + NameOf(type));
    // The count of paid videos is kept per reward type and goes up before the payout, so the
    // dialogs called further down already see the new number.
    int cap = CUtils::GetRewardCapping(type) + 1;
    CUtils::SetRewardCapping(type, cap);
    MyLog::Log(std::string("Set Capping Reward: ") + NameOf(type) + ", cap = " + std::to_string(cap));
    if (ScreenFader::instance) ScreenFader::instance->HideLoading();
    auto* ads = AdsController::instance;
    if (ads) ads->OnOffAllSound(true);
    UserDetectController::TotalViewReward(UserDetectController::TotalViewReward() + 1);
    if (DialogControllerNew::instance) DialogControllerNew::instance->SendRewardCountEvent();
    GameAnalyticsController::CheckSendEventRewardCount();

    // Notes when this type last paid, under a key ending in the enum's number: a type with the
    // value 1 uses "show_reward1". Renumbering the enum would therefore mix up times already
    // saved. Just the cases that call it are stamped.
    auto stamp = [type] { CUtils::SetActionTime("show_reward" + std::to_string(int(type))); };
    // Shared by END_LEVEL and END_CHAPTER. The level is recorded even when the win dialog is gone
    // or hidden; the dialog itself is told only while it is alive and active in the scene.
    auto endChapter = [config, ads] {
        if (ads) ads->levelWatchVideoRewardEndGame = config->GetLevelCurrent();
        auto* win = WinVeskoDialog::instance.get();
        if (win && !win->destroyed() && win->node()->activeInHierarchy()) win->VideoRewarded();
    };
    switch (type) {
        case VideoRewardType::BONUS_GIFT:
            stamp();
            if (auto* d = Current<BonusGiftDialog>()) d->OpenRewardClaim();
            break;
        case VideoRewardType::SPIN:
            stamp();
            if (auto* d = DialogController::instance ? DialogController::instance->GetLuckySpinDialog() : nullptr)
                d->VideoRewarded();
            break;
        case VideoRewardType::DAILY_REWARD:
            // The daily count is raised first, so the dialog finds the new value when it is told
            // about the video.
            CUtils::SetCountWatchVideoRewardDaily(CUtils::GetCountWatchVideoRewardDaily() + 1);
            if (auto* d = Current<DailyRewardDialogV2>()) d->VideoRewarded();
            break;
        case VideoRewardType::COME_BACK:
            if (auto* d = Current<ComeBackDialog>()) d->VideoRewarded();
            break;
        case VideoRewardType::END_LEVEL:
            stamp();
            // The one difference from END_CHAPTER is this extra counter.
            CUtils::SetNumWatchVideoEndLevel(CUtils::GetNumWatchVideoEndLevel() + 1);
            endChapter();
            break;
        case VideoRewardType::END_CHAPTER:
            stamp();
            endChapter();
            break;
        case VideoRewardType::EXTRA_WORD:
            if (auto* d = Current<ExtraWordDialog>()) d->VideoRewarded();
            break;
        case VideoRewardType::WATCH_VIDEO:
            stamp();
            // The refresh comes before the next dialog is stacked, because Current looks at
            // whichever dialog is current at the time of the call.
            if (auto* d = Current<WatchDialog>()) d->UpdateUI();
            OpenRewardedVideoDialog();
            break;
        case VideoRewardType::LOSE_MINI_GAME:
            if (auto* d = Current<LoseMiniGameDialog>()) d->VideoRewarded();
            break;
        case VideoRewardType::QUEST:
            OpenRewardedVideoDialog();
            break;
        case VideoRewardType::WATCH_VIDEO_X2:
            stamp();
            UpdateWatchX2(Current<WatchDialog>());
            OpenRewardedVideoDialog();
            break;
        case VideoRewardType::CELL_HINT_REWARD:
            // The normal level controller is tried first, and the VIP one is used just when there
            // is none. NoReward picks its controller in the same order.
            if (MainController::instance)
                MainController::instance->ShowHintRewardInCell();
            else if (MainVipPuzzleController::instance)
                MainVipPuzzleController::instance->ShowHintRewardInCell();
            break;
        case VideoRewardType::REWARD_VIP_RECLAIM:
            if (auto* d = Current<VipRewardReClaimDialog>()) d->Claim();
            break;
        case VideoRewardType::SPECIAL_DEAL: {
            // Card and amount are copied out of the game state now, because the coins may land
            // later, when those fields could already describe another deal.
            eng::Handle<SpecialDealItem> card = config->specialDealItem;
            int coins = config->specialDealNumItem;
            // Runs once the coins have arrived, or at once when they are credited directly. The
            // card is held by handle, since the shop may be closed while the coins fly; the deal
            // is counted even then.
            auto landed = [card] {
                CUtils::NumCollectAdsDeal(CUtils::NumCollectAdsDeal() + 1);
                if (auto* c = card.get(); c && !c->destroyed()) c->Init(-1);
            };
            if (MonoUtils::instance) {
                // If the card is already gone, the coins start from a default position, so the
                // payout does not depend on it.
                eng::Vec3 from = card && !card->destroyed() ? card->node()->position() : eng::Vec3();
                MonoUtils::instance->MoveGoldsNew(from, coins, landed, false, VirtualCurrencyFrom::AD_FOR_SHOP_COIN,
                                                  VirtualCurrencyValueType::REWARDED_AD, "", true, false);
            } else {
                // No header to fly to: the paid coins are still credited.
                CurrencyController::CreditBalance(coins, VirtualCurrencyFrom::AD_FOR_SHOP_COIN,
                                                  VirtualCurrencyValueType::REWARDED_AD, "", true);
                landed();
            }
            break;
        }
        case VideoRewardType::IN_GAME:
            stamp();
            if (auto* d = Current<OutOfVideoDialog>()) d->UpdateUI();
            if (DialogControllerNew::instance) DialogControllerNew::instance->ShowClaimAdsRewardDialog();
            break;
        case VideoRewardType::REPLAY_DAILY:
            // The dialog is looked up when the timer fires, not now, so the replay starts only if
            // the daily challenge is the current dialog at that time.
            Timer::Schedule(this, .5f, [] {
                if (auto* d = Current<DailyChallengeDialog>()) d->OnPlayClick(true);
            });
            break;
        default:  // MULTI_STREAT, DOUBLE_REWARD_STREAK, ACORNMASTER, CANDY: the common steps only
            break;
    }

    // Reached by every reward type, after its own payout, including those that have no case above.
    // A case that returned instead of breaking would drop out of the achievement, the daily quest
    // and the day and session counts.
    Prefs::NumWatchVideoAchievement(Prefs::NumWatchVideoAchievement() + 1);
    AchievementController::UpdateProgressQuestDaily(QuestEventDaily::WatchAds);
    CUtils::SetNumWatchVideoToday(CUtils::GetNumWatchVideoToday() + 1);
    if (ads) ++ads->numWatchVideoOnSession;
}

// The counterpart of ExcuteReward for a video that earned nothing: it hides the loader and
// restores the sound in the same way, but raises no counter. Cases are needed just for screens
// that must offer their button or hint again.
void BaseController::NoReward(VideoRewardType type) {
    if (ScreenFader::instance) ScreenFader::instance->HideLoading();
    if (AdsController::instance) AdsController::instance->OnOffAllSound(true);
    switch (type) {
        case VideoRewardType::DAILY_REWARD:
            if (auto* d = Current<DailyRewardDialogV2>()) d->ShowAdsButtonWhenClickOpenItem();
            break;
        case VideoRewardType::WATCH_VIDEO:
            if (auto* d = Current<WatchDialog>()) d->UpdateUI();
            break;
        case VideoRewardType::WATCH_VIDEO_X2:
            UpdateWatchX2(Current<WatchDialog>());
            break;
        case VideoRewardType::CELL_HINT_REWARD:
            // Both the controller and its word region are needed, because the region supplies the
            // cell that still holds the reward.
            if (MainController::instance && WordRegion::instance)
                MainController::instance->ShowReward5SInCell(WordRegion::instance->CellHasReward());
            else if (MainVipPuzzleController::instance && WordRegionVipPuzzle::instance)
                MainVipPuzzleController::instance->ShowReward5SInCell(WordRegionVipPuzzle::instance->CellHasReward());
            break;
        default:
            break;
    }
}

void BaseController::DectectShowBanner() {
    auto* ads = AdsController::instance;
    if (!ads || ads->isBannerShowing) return;
    int level = ConfigController::instance ? ConfigController::instance->GetLevelCurrent() : 0;
    // The level counts from zero and the threshold from one, hence the + 1: with a threshold of 5,
    // the banner first shows at level value 4.
    if (level + 1 >= FirebaseAnalyticsController::levelStartShowBannerAds) ads->ShowBanner();
}

void BaseController::CheckOffButton(eng::Node* btnPickUp, eng::Node* btnPowUp, eng::Node* btnReward) {
    // levelMaxReached counts from zero, so L + 1 is the level as the player sees it. The method
    // just hides buttons and never shows one, so it relies on them being active beforehand.
    int L = ConfigController::instance ? ConfigController::instance->levelMaxReached : 0;
    if (btnReward && L + 1 <= 10) btnReward->SetActive(false);
    // Hidden up to L = 28. At L = 29, the unlocking level, it stays hidden until the unlock has
    // been shown, and from L = 30 this line leaves it alone. The next button follows the same
    // pattern around L = 49.
    if (btnPickUp && (L + 1 < 30 || (L == 29 && !Prefs::isShowUnlockPickUp()))) btnPickUp->SetActive(false);
    if (btnPowUp && (L + 1 < 50 || (L == 49 && !Prefs::isShowUnlockPowUp()))) btnPowUp->SetActive(false);
    // A second, separate reason to hide the reward button: even past the tenth level it goes away
    // when the capping check fails.
    if (btnReward && AdsController::instance && !AdsController::instance->CheckCappingDailyBonusComeback())
        btnReward->SetActive(false);
}
