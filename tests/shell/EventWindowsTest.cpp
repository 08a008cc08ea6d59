/*
 * Checks the rules that open, time and close events and rewards, along with the panels that show
 * them. Most tests place the player at a level or the clock at a moment, ask the keeper, then
 * cross a boundary and ask again. Some keeper queries also change state when time is up, so the
 * order of calls is part of what is tested. The later tests run panels and delayed effects through
 * simulated time and count events through subscriptions or callbacks.
 */
#include <gtest/gtest.h>

#include <map>

#include "events/CollectEventManager.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/CUtilsTime.h"
#include "foundation/Const.h"
#include "foundation/Prefs.h"
#include "level/MainController.h"
#include "shell/HomeController.h"
#include "tests/shell/ShellFixture.h"

using eng::DateTime;
using eng::TimeSpan;

class EventWindowsTest : public ShellTest {
protected:
    // Splits a zero-based level index into the three stored positions: 150 levels to a world, 10
    // to a subworld. Index 310 gives world 2, subworld 1, level 0.
    void AtLevelIndex(int index) {
        ConfigController::CurrentWorld(index / 150);
        ConfigController::CurrentSubWorld(index % 150 / 10);
        ConfigController::CurrentLevel(index % 10);
    }
};

TEST_F(EventWindowsTest, TriviaEventOpensFromLevel301AndAgain30LevelsAfterItEnded) {
    StartGame();
    AtLevelIndex(299);
    EXPECT_FALSE(keeper->CheckIfCanStartMiniGame());
    // Indexes start at zero, so 300 is level 301, the first that qualifies.
    AtLevelIndex(300);
    EXPECT_TRUE(keeper->CheckIfCanStartMiniGame());

    keeper->StartMinigameEvent();
    EXPECT_FALSE(keeper->CheckIfCanStartMiniGame());  // running
    EXPECT_TRUE(keeper->HasEventMiniGame());
    EXPECT_EQ(keeper->GetRemainTimeOfMinigameEvent(), TimeSpan(2, 0, 0, 0));

    AtLevelIndex(310);
    // Raised beforehand so that ending the event can be seen to clear it.
    Prefs::IsPushEndTrivia(true);
    eng::Clock::Move(TimeSpan(2, 0, 0, 0));
    // This query does the closing: finding no time left, it records the level and clears the push
    // flag. The expectations below therefore depend on it running first.
    EXPECT_FALSE(keeper->HasEventMiniGame());  // time is up: ended here
    EXPECT_EQ(CUtils::LevelWhenMinigameDone(), 310);
    EXPECT_FALSE(Prefs::IsPushEndTrivia());
    EXPECT_EQ(keeper->GetRemainTimeOfMinigameEvent(), TimeSpan());

    AtLevelIndex(338);
    EXPECT_FALSE(keeper->CheckIfCanStartMiniGame());
    // The event ended at 310, and index 339 is level 340, which is 310 + 30; index 338 falls one
    // short.
    AtLevelIndex(339);
    EXPECT_TRUE(keeper->CheckIfCanStartMiniGame());
}

TEST_F(EventWindowsTest, QuadChapterRewardRunsForTheWeekendItStarted) {
    StartGame();
    config->levelMaxReached = 60;
    eng::Clock::Set(DateTime(2026, 3, 14, 10, 0, 0));  // Saturday
    EXPECT_TRUE(keeper->IsCanShowIntroQuad());  // never started
    // Storing the Saturday is what starts the event: the intro stops being offered and the event
    // counts as running, up to Monday at midnight.
    CUtils::SetDayQuadPrevious(DateTime(2026, 3, 14));
    EXPECT_FALSE(keeper->IsCanShowIntroQuad());
    EXPECT_TRUE(keeper->IsEventEquaChapterReward());
    eng::Clock::Set(DateTime(2026, 3, 15, 23, 0, 0));  // the Sunday after
    EXPECT_TRUE(keeper->IsEventEquaChapterReward());
    EXPECT_EQ(DialogControllerNew::GetTimeEndEventQuadChapterReward(), DateTime(2026, 3, 16));
    eng::Clock::Set(DateTime(2026, 3, 17, 10, 0, 0));  // Tuesday: neither
    EXPECT_FALSE(keeper->IsEventEquaChapterReward());
    EXPECT_FALSE(keeper->IsCanShowIntroQuad());
    // Outside a weekend the end moves to the Monday after the coming one, so Tuesday 17 March
    // gives 23 March.
    EXPECT_EQ(DialogControllerNew::GetTimeEndEventQuadChapterReward(), DateTime(2026, 3, 23));
    eng::Clock::Set(DateTime(2026, 3, 21, 9, 0, 0));  // next Saturday
    // The stored start belongs to the previous weekend, so the intro may be offered again.
    EXPECT_TRUE(keeper->IsCanShowIntroQuad());
    config->levelMaxReached = 49;  // level 50 is not above 50
    EXPECT_FALSE(keeper->IsCanShowIntroQuad());
}

TEST_F(EventWindowsTest, EventsOnCountEachSource) {
    StartGame();
    EXPECT_EQ(keeper->GetNumEventOn(), 0);
    Prefs::IsShowGuideMinigame(true);
    Prefs::IsShowIntrolVipPuzzle(true);  // counted only above level 80
    EXPECT_EQ(keeper->GetNumEventOn(), 1);
    // Index 80 is level 81, which lets the VIP puzzle flag set earlier count, and the total goes
    // from 1 to 2.
    config->levelMaxReached = 80;
    EXPECT_EQ(keeper->GetNumEventOn(), 2);
    CUtils::SetTimeShowIntroButterGarden(Const::START_DATE_EVENT_BUTTER_GARDEN.AddDays(1));
    EXPECT_EQ(keeper->GetNumEventOn(), 3);
    // Today's weekday collect event, past its opening level, counts once.
    eng::Node::Create("Events")->AddComponent<CollectEventManager>();
    EXPECT_EQ(keeper->GetNumEventOn(), 4);
    // Takes away the garden's share alone, so 4 becomes 3.
    Prefs::IsEndButterGarden(true);
    EXPECT_EQ(keeper->GetNumEventOn(), 3);
}

TEST_F(EventWindowsTest, VideoCoolDownsByPace) {
    StartGame();
    RemoteValuesSeam::rewardSpinPace = 60;
    EXPECT_EQ(keeper->GetTimeLeftReward(VideoRewardType::SPIN), "");  // never watched: free
    // With a pace of 60 s, half a second remains. The text rounds up to 00:01, so a countdown does
    // not look finished while the video is still locked.
    CUtils::SetActionTime("show_reward1", CUtils::GetCurrentTime() - 59.5);
    EXPECT_EQ(keeper->GetTimeLeftReward(VideoRewardType::SPIN), "00:01");
    // Exactly 60 s after the last video the wait is over, and the empty text means it is free.
    CUtils::SetActionTime("show_reward1", CUtils::GetCurrentTime() - 60);
    EXPECT_EQ(keeper->GetTimeLeftReward(VideoRewardType::SPIN), "");
    RemoteValuesSeam::rewardShopPace = 7200;
    CUtils::SetActionTime("show_reward7", CUtils::GetCurrentTime());
    // From an hour upwards the text gains an hours field: 7200 s reads 02:00:00.
    EXPECT_EQ(keeper->GetTimeLeftReward(VideoRewardType::WATCH_VIDEO), "02:00:00");
    EXPECT_EQ(keeper->GetTimeLeftReward(VideoRewardType::END_LEVEL), "");
}

TEST_F(EventWindowsTest, DailyCapCountdownResetsTheCountAtTheLastSecond) {
    StartGame();
    CUtils::SetRewardCapping(VideoRewardType::BONUS_GIFT, 9);
    eng::Clock::Set(DateTime(2026, 3, 10, 23, 0, 0));
    // An hour before midnight reads 59:59, not 60:00, because the countdown ends at 23:59:59.
    EXPECT_EQ(keeper->GetTimeLeftRewardFullCap(VideoRewardType::BONUS_GIFT), "59:59");
    EXPECT_EQ(CUtils::GetRewardCapping(VideoRewardType::BONUS_GIFT), 9);
    eng::Clock::Set(DateTime(2026, 3, 10, 23, 59, 59));
    // Nothing is left at the last second, and this same query clears the count, so it must come
    // before the count is read.
    EXPECT_EQ(keeper->GetTimeLeftRewardFullCap(VideoRewardType::BONUS_GIFT), "");
    EXPECT_EQ(CUtils::GetRewardCapping(VideoRewardType::BONUS_GIFT), 0);
}

TEST_F(EventWindowsTest, EveryHundredDrawsEmptyOneFreshBag) {
    StartGame();
    // The shares add up to 100, and each run of 100 draws must match them exactly. Drawing with
    // independent chances would only come close.
    const int shares[8] = {10, 20, 20, 20, 9, 8, 9, 4};
    std::vector<int> first;
    for (int bag = 0; bag < 2; ++bag) {
        std::map<int, int> counts;
        std::vector<int> order;
        for (int i = 0; i < 100; ++i) {
            int id = keeper->GetRandomItemReward();
            ASSERT_GE(id, 0);
            ASSERT_LT(id, 8);
            ++counts[id];
            order.push_back(id);
        }
        for (int id = 0; id < 8; ++id) EXPECT_EQ(counts[id], shares[id]) << "bag " << bag << " id " << id;
        if (bag == 0) first = order;
        else EXPECT_NE(order, first);  // reshuffled
    }
}

TEST_F(EventWindowsTest, BoxRewardTextsAmountsAndFlights) {
    StartGame();
    const std::tuple<int, const char*, int, ItemFly> cases[] = {
        {0, "x40", 40, ItemFly::COIN},      {2, "x80", 80, ItemFly::COIN}, {3, "x1", 1, ItemFly::HINT},
        {4, "x1", 1, ItemFly::PICKUP},      {5, "x1", 1, ItemFly::MAGIC_WAND}, {6, "x2", 2, ItemFly::BEE},
        {7, "x4", 4, ItemFly::BEE}};
    for (auto [id, text, value, fly] : cases) {
        std::string t;
        int v = 0;
        // Starts as a value that no row expects, so a flight left unassigned would fail the
        // comparison.
        ItemFly f = ItemFly::SPIN;
        keeper->ChangeItemToTextAndValue(id, t, v, f);
        EXPECT_EQ(t, text) << id;
        EXPECT_EQ(v, value) << id;
        EXPECT_EQ(f, fly) << id;
    }
}

TEST_F(EventWindowsTest, GuideHidesHalfASecondAfterItsEvent) {
    StartGame();
    auto* guide = eng::Node::Create("GuideAdsReward", game);
    guide->SetActive(false);
    keeper->guideAdsReward = guide->handle();
    int hidden = 0;
    DialogControllerNew::OnHideGuideAdsReward.Subscribe(keeper->lifetime(), [&] { ++hidden; });
    keeper->ShowGuideAdsReward();
    EXPECT_TRUE(guide->activeSelf());
    // The event goes out at once while the node stays active for another half second, so listeners
    // can act before the guide disappears.
    keeper->HideGuideAdsReward();
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(guide->activeSelf());
    Seconds(0.6f);
    EXPECT_FALSE(guide->activeSelf());
}

TEST_F(EventWindowsTest, RewardButtonOffGoesToTheFirstScreenThatExists) {
    StartGame();
    // The screens held unstarted (on an inactive node), only their reward buttons wired.
    eng::Node* held = eng::Node::Create("Screens");
    // Both instances are set by hand below, since the components on this inactive node do not
    // start and register themselves.
    held->SetActive(false);
    auto* play = held->AddComponent<MainController>();
    auto* home = held->AddComponent<HomeController>();
    play->videoRewardBtn = eng::HandleOf(eng::Node::Create("VideoReward"));
    home->bonusGiftButton = eng::HandleOf(eng::Node::Create("BonusGift"));
    MainController::instance = play;
    keeper->DeactivateButtonBonusGift();
    EXPECT_FALSE(play->videoRewardBtn->activeSelf());
    // Switched on again so that the second call can be seen to leave it alone once a home screen
    // exists.
    play->videoRewardBtn->SetActive(true);
    HomeController::instance = home;
    keeper->DeactivateButtonBonusGift();
    EXPECT_FALSE(home->bonusGiftButton->activeSelf());
    EXPECT_TRUE(play->videoRewardBtn->activeSelf()) << "home comes first";
    // The instances are static and would otherwise still point at this test's screens after it
    // ends.
    HomeController::instance = nullptr;
    MainController::instance = nullptr;
}

#include "engine/anim/Animator.h"
#include "shop/AnimEndless.h"

TEST_F(EventWindowsTest, EndlessStripFadesTheDialogOutAndBackIn) {
    StartGame();
    auto* utils = game->AddComponent<MonoUtils>();
    auto* templ = eng::Node::Create("AnimEndless", game);
    templ->AddComponent<AnimEndless>();
    templ->SetActive(false);
    utils->animEndless = templ->handle();
    Frames(1);

    dc->ShowDialog(DialogType::Setting, DialogShow::REPLACE_CURRENT);
    Seconds(0.5f);
    Dialog* dialog = dc->current.get();
    ASSERT_NE(dialog, nullptr);
    // The fade acts on the animator's node when the dialog has one, so the group must be looked up
    // there to be the one that changes.
    eng::Node* root = dialog->anim ? dialog->anim->node() : dialog->node();
    auto* group = root->GetComponent<eng::CanvasGroup>();
    if (!group) group = root->AddComponent<eng::CanvasGroup>();

    int closed = 0;
    keeper->OpenEndlessReward(layer, {TypeReward::GOLD, TypeReward::HINT}, {20, 1}, [&] { ++closed; });
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(group->alpha, 0.f);
    EXPECT_FALSE(group->interactable);
    auto strips = dialog->node()->GetComponentsInChildren<AnimEndless>();
    ASSERT_EQ(strips.size(), 1u);
    AnimEndless* strip = strips[0];
    EXPECT_EQ(strip->golds, (std::vector<int>{20, 1}));
    EXPECT_EQ(strip->currentDialog.get(), group);

    // The strip carries the faded group and the callback it was opened with. Handing both back
    // makes the dialog visible and usable again, calls the callback once and removes the strip.
    keeper->CloseEndLessReward(strip->node(), strip->currentDialog.get(), strip->callback);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
    EXPECT_TRUE(group->interactable);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(dialog->node()->GetComponentsInChildren<AnimEndless>().empty());
}

#include "foundation/CurrencyController.h"

TEST_F(EventWindowsTest, InGameVideoClaimPaysFortyCoinsThenRaisesItsEvent) {
    StartGame();
    game->AddComponent<MonoUtils>();
    auto* panel = eng::Node::Create("ClaimAdsReward", game);
    panel->SetActive(false);
    keeper->claimAdsRewardDialog = panel->handle();
    Frames(1);
    int raised = 0;
    DialogControllerNew::OnClaimAdsReward.Subscribe(keeper->lifetime(), [&] { ++raised; });
    int coins = CurrencyController::GetBalance();
    keeper->ShowClaimAdsRewardDialog();
    EXPECT_TRUE(panel->activeSelf());
    keeper->ClaimAdsReward();
    // Payment waits for the delayed part of the claim: after 0.4 s the balance is unchanged, and
    // some seconds later it is 40 higher and the event has been raised once.
    Seconds(0.4f);
    EXPECT_EQ(CurrencyController::GetBalance(), coins);
    Seconds(5.f);
    EXPECT_EQ(CurrencyController::GetBalance(), coins + 40);
    EXPECT_EQ(raised, 1);
}
