/*
 * Checks how BaseController settles a rewarded video. The ads facade raises opened, rewarded and
 * closed events; at the close the controller counts a rewarded view and pays it through what the
 * reward type calls for, such as the current dialog, the win dialog or the special-deal card.
 * Settlement builds the scene, and Video plays one whole ad by raising the events in order. Static
 * instances and callbacks link the parts, so SetUp sets them and TearDown clears them. The last
 * tests cover creation, start, booster buttons and the banner.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "events/LuckySpinDialog.h"
#include "foundation/BaseController.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsTime.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "foundation/Prefs.h"
#include "level/WinVeskoDialog.h"
#include "modes/DailyChallengeDialog.h"
#include "modes/DailyRewardDialogV2.h"
#include "online/AdsController.h"
#include "online/BonusGiftDialog.h"
#include "online/FirebaseAnalyticsController.h"
#include "online/UserDetectController.h"
#include "online/WatchDialog.h"
#include "shell/BackGroundController.h"
#include "shop/SpecialDealItem.h"
#include "tests/foundation2/Fixture.h"

// Dialog doubles that count what the settlement asks of them.
class CountingGift : public BonusGiftDialog {
public:
    void OpenRewardClaim() override { ++rewardClaims; }
    int rewardClaims = 0;

protected:
    // Empty, so the real dialog's own start-up does not run in these tests.
    void Start() override {}
};

class CountingWatch : public WatchDialog {
public:
    void UpdateUI() override {
        ++updates;
        // Read during the call, because the flag is false again by the time the close has been
        // handled.
        sawX2 = DialogController::instance && DialogController::instance->IsWatchVideoX2;
    }
    int updates = 0;
    bool sawX2 = false;

protected:
    void Start() override {}
};

// A scene with the game state, the dialog manager (rewarded-video dialog template in its slot),
// the ads facade and one started scene controller.
class Settlement : public World {
protected:
    void SetUp() override {
        World::SetUp();
        AdsController::OnResetCallBackReward = nullptr;
        AdsController::instance = &ads;
        eng::Node* game = eng::Node::Create("GameManager");
        config = game->AddComponent<ConfigController>();
        DialogViews::EnsureDialogLayer();
        dc = DialogController::instance;
        dc->baseDialogs[int(DialogType::RewardedVideo)] = "Dialog/OkDialog";
        controller = MakeController("Home");
        Frames(1);
    }
    void TearDown() override {
        // ads is a member of the fixture and dies with it, so the static pointer must not be left
        // on it.
        AdsController::instance = nullptr;
        AdsController::OnResetCallBackReward = nullptr;
        WinVeskoDialog::instance.reset();
        World::TearDown();
    }
    BaseController* MakeController(const std::string& scene, const std::string& persistent = "") {
        eng::Node* n = eng::Node::Create(scene + "Controller");
        // The node stays inactive while sceneName and donotDestroyOnLoad are filled in, because
        // the creation step needs them when the node is switched on.
        n->SetActive(false);
        auto* c = n->AddComponent<BaseController>();
        c->sceneName = scene;
        c->donotDestroyOnLoad = persistent;
        n->SetActive(true);
        return c;
    }
    template <class T>
    T* MakeCurrent() {
        eng::Node* n = eng::Node::Create(typeid(T).name());
        T* d = n->AddComponent<T>();
        // The settlement looks for the dialog to pay in dc->current, so this line decides who can
        // be paid. An earlier dialog loses its place, but its node is not destroyed.
        dc->current = eng::HandleOf(static_cast<Dialog*>(d));
        return d;
    }
    // Plays a whole ad. The reset comes first, so a reward flag left from an earlier ad cannot pay
    // this one; rewarded = false is an ad closed before its reward was earned.
    void Video(VideoRewardType type, bool rewarded = true) {
        config->videoRewardType = type;
        AdsController::ResetCallBackReward();
        AdsController::RewardedVideoAdsOpened.Raise();
        if (rewarded) AdsController::RewardedVideoAdsRewardedUser.Raise();
        AdsController::RewardedVideoAdsClosed.Raise();
    }
    bool Stamped(VideoRewardType type) { return CUtils::GetActionTime("show_reward" + std::to_string(int(type))) > 0; }

    AdsController ads;
    ConfigController* config = nullptr;
    DialogController* dc = nullptr;
    BaseController* controller = nullptr;
};

TEST_F(Settlement, RewardThenCloseIsPaidOnceAtTheClose) {
    auto* gift = MakeCurrent<CountingGift>();
    config->videoRewardType = VideoRewardType::BONUS_GIFT;
    AdsController::RewardedVideoAdsOpened.Raise();
    AdsController::RewardedVideoAdsRewardedUser.Raise();
    EXPECT_EQ(gift->rewardClaims, 0);
    AdsController::RewardedVideoAdsClosed.Raise();
    EXPECT_EQ(gift->rewardClaims, 1);
    // Both halves are cleared once paid, so the next ad starts from nothing.
    EXPECT_FALSE(controller->_closeDone || controller->_rewardDone);
    EXPECT_EQ(CUtils::GetRewardCapping(VideoRewardType::BONUS_GIFT), 1);
    EXPECT_TRUE(Stamped(VideoRewardType::BONUS_GIFT));
    EXPECT_EQ(CUtils::GetNumWatchVideoToday(), 1);
    EXPECT_EQ(Prefs::NumWatchVideoAchievement(), 1);
    EXPECT_EQ(UserDetectController::TotalViewReward(), 1);
    EXPECT_EQ(ads.numWatchVideoOnSession, 1);
    // A late reward after the close is not paid.
    AdsController::RewardedVideoAdsRewardedUser.Raise();
    EXPECT_EQ(gift->rewardClaims, 1);
}

TEST_F(Settlement, CloseWithoutRewardTakesTheNoRewardPathAndCountsNothing) {
    auto* daily = MakeCurrent<DailyRewardDialogV2>();
    Video(VideoRewardType::DAILY_REWARD, false);
    EXPECT_EQ(daily->rewarded, 0);
    EXPECT_EQ(daily->adsButtonsShown, 1);
    EXPECT_EQ(CUtils::GetRewardCapping(VideoRewardType::DAILY_REWARD), 0);
    EXPECT_EQ(CUtils::GetCountWatchVideoRewardDaily(), 0);
    EXPECT_EQ(CUtils::GetNumWatchVideoToday(), 0);
    EXPECT_EQ(ads.numWatchVideoOnSession, 0);
    Video(VideoRewardType::DAILY_REWARD);
    EXPECT_EQ(daily->rewarded, 1);
    EXPECT_EQ(CUtils::GetCountWatchVideoRewardDaily(), 1);
}

TEST_F(Settlement, InterstitialStandInPaysLikeAVideo) {
    auto* gift = MakeCurrent<CountingGift>();
    config->videoRewardType = VideoRewardType::BONUS_GIFT;
    // The interstitial raises its own rewarded event and no opened event, so payment cannot depend
    // on having seen an opening.
    AdsController::RewardedVideoAdsRewardedUserByInterBackUp.Raise();
    AdsController::RewardedVideoAdsClosed.Raise();
    EXPECT_EQ(gift->rewardClaims, 1);
}

TEST_F(Settlement, SpinWithoutItsDialogCountsButGrantsNothing) {
    auto* other = MakeCurrent<CountingGift>();
    Video(VideoRewardType::SPIN);
    // The view is counted even though no fitting dialog is there; a current dialog of another type
    // gets nothing.
    EXPECT_EQ(other->rewardClaims, 0);
    EXPECT_EQ(CUtils::GetRewardCapping(VideoRewardType::SPIN), 1);
    EXPECT_TRUE(Stamped(VideoRewardType::SPIN));
    EXPECT_EQ(CUtils::GetNumWatchVideoToday(), 1);
    auto* spin = MakeCurrent<LuckySpinDialog>();
    Video(VideoRewardType::SPIN);
    EXPECT_EQ(spin->videoRewarded, 1);
}

TEST_F(Settlement, EndLevelCountsAndStampsItsOwnTypeThenPaysTheActiveWinDialog) {
    eng::Node* n = eng::Node::Create("Win");
    auto* win = n->AddComponent<WinVeskoDialog>();
    Video(VideoRewardType::END_LEVEL);
    EXPECT_TRUE(Stamped(VideoRewardType::END_LEVEL));
    EXPECT_FALSE(Stamped(VideoRewardType::END_CHAPTER));
    EXPECT_EQ(CUtils::GetNumWatchVideoEndLevel(), 1);
    EXPECT_EQ(win->videoRewarded, 1);
    EXPECT_EQ(ads.levelWatchVideoRewardEndGame, config->GetLevelCurrent());
    Video(VideoRewardType::END_CHAPTER);
    EXPECT_TRUE(Stamped(VideoRewardType::END_CHAPTER));
    // END_CHAPTER pays through the same win dialog as END_LEVEL but leaves the end-level counter
    // at 1.
    EXPECT_EQ(CUtils::GetNumWatchVideoEndLevel(), 1);
    EXPECT_EQ(win->videoRewarded, 2);
    // The win dialog still exists but is inactive, so the next video does not pay it and its count
    // stays at 2.
    n->SetActive(false);
    Video(VideoRewardType::END_CHAPTER);
    EXPECT_EQ(win->videoRewarded, 2);
}

TEST_F(Settlement, DoubledWatchVideoOpensTheRewardDialogEvenWhenTheWatchDialogIsNotCurrent) {
    Video(VideoRewardType::WATCH_VIDEO_X2);
    ASSERT_TRUE(dc->current);
    EXPECT_EQ(dc->current->dialogType, DialogType::RewardedVideo);
    EXPECT_TRUE(Stamped(VideoRewardType::WATCH_VIDEO_X2));

    auto* watch = MakeCurrent<CountingWatch>();
    // Even a close without a reward refreshes the watch dialog, and the doubled flag is set while
    // it does so.
    Video(VideoRewardType::WATCH_VIDEO_X2, false);
    EXPECT_EQ(watch->updates, 1);
    EXPECT_TRUE(watch->sawX2);
    EXPECT_FALSE(dc->IsWatchVideoX2);
}

TEST_F(Settlement, ReplayDailyWaitsHalfASecondAndNeedsItsDialogAndController) {
    auto* daily = MakeCurrent<DailyChallengeDialog>();
    Video(VideoRewardType::REPLAY_DAILY);
    // 0.4 s falls short of the half second; the further 0.2 s makes 0.6 s and passes it.
    Seconds(.4f);
    EXPECT_EQ(daily->plays, 0);
    Seconds(.2f);
    EXPECT_EQ(daily->plays, 1);
    EXPECT_TRUE(daily->lastFromAds);

    Video(VideoRewardType::REPLAY_DAILY);
    // The wait depends on the controller: destroyed before the half second is up, it takes the
    // pending replay with it.
    controller->node()->Destroy();
    Seconds(1);
    EXPECT_EQ(daily->plays, 1);
}

TEST_F(Settlement, SpecialDealFliesItsCoinsAndRebuildsTheCard) {
    eng::Node* n = eng::Node::Create("Deal");
    auto* card = n->AddComponent<SpecialDealItem>();
    // The card is reached through this handle in the config, not through the current dialog; this
    // test makes none.
    config->specialDealItem = eng::HandleOf(card);
    config->specialDealNumItem = 30;
    int before = CurrencyController::GetBalance();
    Video(VideoRewardType::SPECIAL_DEAL);  // no coin animator here: the coins land at once
    EXPECT_EQ(CurrencyController::GetBalance(), before + 30);
    // The balance is already up by 30 here, but the deal is not yet counted as collected: that
    // waits for the burst's completion.
    EXPECT_EQ(CUtils::NumCollectAdsDeal(), 0);
    Seconds(.6f);  // the burst's completion runs 0.5 s after the landing
    EXPECT_EQ(CUtils::NumCollectAdsDeal(), 1);
    EXPECT_EQ(card->lastInit, -1);
}

TEST_F(Settlement, OnlyTheLatestStartedControllerSettlesAndResets) {
    auto* gift = MakeCurrent<CountingGift>();
    controller->node()->Destroy();
    Frames(1);
    BaseController* next = MakeController("Main");
    Frames(1);
    config->videoRewardType = VideoRewardType::BONUS_GIFT;
    // Set by hand to show that the static reset reaches the fields of the newly started
    // controller.
    next->_rewardDone = true;
    AdsController::ResetCallBackReward();
    EXPECT_FALSE(next->_rewardDone);
    Video(VideoRewardType::BONUS_GIFT);
    EXPECT_EQ(gift->rewardClaims, 1);  // paid once, by the live controller
    next->node()->Destroy();
    Frames(1);
    AdsController::ResetCallBackReward();  // points at a gone controller: harmless
}

TEST_F(Settlement, CreationMakesThePersistentObjectOnceAndCountsEntries) {
    int made = 0;
    eng::Templates::Register("Test/Persistent", [&](eng::Node& root) {
        ++made;
        root.AddComponent<DonotDestroyOnLoad>();
    });
    // SetUp's controller was the first entry into "Home"; the two below share that scene name and
    // bring the count to 3. No frame is stepped in between, so the counting belongs to creation
    // and not to Start.
    EXPECT_EQ(controller->numofEnterScene, 1);
    auto* a = MakeController("Home", "Test/Persistent");
    auto* b = MakeController("Home", "Test/Persistent");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(a->numofEnterScene, 2);
    EXPECT_EQ(b->numofEnterScene, 3);
    ASSERT_NE(DonotDestroyOnLoad::Instance(), nullptr);
    EXPECT_TRUE(DonotDestroyOnLoad::Instance()->node()->persistent());
}

TEST_F(Settlement, StartSwitchesTheBackgroundCamerasOff) {
    eng::Node* bgNode = eng::Node::Create("Background");
    auto* bg = bgNode->AddComponent<BackGroundController>();
    bg->camRenBgCur = eng::HandleOf(eng::Node::Create("CamCur")->AddComponent<eng::Camera>());
    bg->camRenBGNext = eng::HandleOf(eng::Node::Create("CamNext")->AddComponent<eng::Camera>());
    // SetUp's controller started before these cameras existed, so another one has to start to
    // switch them off.
    MakeController("Select");
    Frames(1);
    EXPECT_FALSE(bg->camRenBgCur->node()->activeSelf());
    EXPECT_FALSE(bg->camRenBGNext->node()->activeSelf());
}

// The reward button shows from level 10 in these rows. At level 29 pick needs its intro flag, and
// at 49 pow needs its own; at 28 the flag alone is not enough, and at 60 both show with the flags
// clear. So {29, true, false} gives reward and pick but no pow.
TEST_F(Settlement, BoosterButtonsFollowTheLevelGates) {
    struct Case {
        int level;
        bool pickIntro, powIntro;
        bool reward, pick, pow;
    } cases[] = {
        {9, false, false, false, false, false},  {10, false, false, true, false, false},
        {28, true, false, true, false, false},   {29, false, false, true, false, false},
        {29, true, false, true, true, false},    {49, true, false, true, true, false},
        {49, true, true, true, true, true},      {60, false, false, true, true, true},
    };
    for (auto& c : cases) {
        config->levelMaxReached = c.level;
        Prefs::isShowUnlockPickUp(c.pickIntro);
        Prefs::isShowUnlockPowUp(c.powIntro);
        eng::Node* pick = eng::Node::Create("Pick");
        eng::Node* pow = eng::Node::Create("Pow");
        eng::Node* reward = eng::Node::Create("Reward");
        controller->CheckOffButton(pick, pow, reward);
        EXPECT_EQ(reward->activeSelf(), c.reward) << c.level;
        EXPECT_EQ(pick->activeSelf(), c.pick) << c.level;
        EXPECT_EQ(pow->activeSelf(), c.pow) << c.level;
    }
    controller->CheckOffButton(nullptr, nullptr, nullptr);
    // Together 60 + 40 = 100. levelMaxReached is still 60 from the last row, where the reward
    // button was shown, so the level cannot be what hides it now.
    CUtils::SetRewardCapping(VideoRewardType::COME_BACK, 60);
    CUtils::SetRewardCapping(VideoRewardType::BONUS_GIFT, 40);
    eng::Node* reward = eng::Node::Create("Reward");
    controller->CheckOffButton(nullptr, nullptr, reward);
    EXPECT_FALSE(reward->activeSelf());  // the day's allowance is used up
}

TEST_F(Settlement, BannerIsAskedForOnlyWhenNoneShowsAndTheLevelIsReached) {
    config->levelMaxReached = 0;
    ConfigController::CurrentLevel(0);
    controller->DectectShowBanner();
    EXPECT_EQ(ads.bannerRequests, 0);  // level 1 is below the gate of 2
    // Levels are stored from zero, so 3 is level 4, past the gate. levelMaxReached stays 0, so the
    // current level alone makes the difference.
    ConfigController::CurrentLevel(3);
    controller->DectectShowBanner();
    EXPECT_EQ(ads.bannerRequests, 1);
    EXPECT_TRUE(ads.isBannerShowing);
    controller->DectectShowBanner();
    EXPECT_EQ(ads.bannerRequests, 1);
}
