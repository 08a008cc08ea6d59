// Daily quests (choice of the day's kinds, progress, the step ladder, claims, the firefly hour,
// the midnight reset) and the lifetime achievements' key string and badge terms.
#include "EventsFixture.h"
#include "engine/ui/Text.h"
#include "events/AchievementController.h"
#include "events/CheckNumItemclaimInAchievement.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "events/EventsBoardServices.h"
#include "shop/PromotionController.h"
#include "shop/Purchaser.h"
#include "foundation/CurrencyController.h"
#include "shell/PlatformPrompts.h"

namespace {
using Q = QuestEventDaily;

// Drives a live AchievementController against the stored preferences and reads the results back
// through CUtils and Prefs. Progress enters by the static UpdateProgressQuestDaily, ClaimQuest
// turns a reached step into coins, and ResetAllDailyQuests or the clock passing midnight begins
// the next quest day. The same controller keeps the brain master ladder, tested in the second half
// on the same fixture. State lives in Prefs, so many tests write a stored value first and then let
// the controller act on it. The lifetime achievement test needs no controller and sets up its own
// world.
class QuestsTest : public EventsTest {
protected:
    // The level is raised before the controller exists, because starting it already chooses the
    // day's quests. Level 30 is past 25, the last level at which quest progress is ignored, and
    // below 81, where VIP quests begin.
    void SetUp() override {
        EventsTest::SetUp();
        NewestLevel(30);
        StartQuests();
    }
    // Both hooks are static and outlive a test. The subscriber in ClaimableCountIsPublished
    // captures a local vector by reference, so a subscription left behind would write to a dead
    // object in a later test.
    void TearDown() override {
        StorePlatform::installedPackages = nullptr;
        AchievementController::onNumAchievemntUpdate.Clear();
        EventsTest::TearDown();
    }
    // An earlier controller has to be gone before a new one is added, since a second controller
    // removes itself while Instance is taken. The two frames let the new one start and fill its
    // task list.
    void StartQuests() {
        if (node) node->DestroyImmediate();
        node = eng::Node::Create("Achievements");
        node->DontDestroyOnLoad();
        ctrl = node->AddComponent<AchievementController>();
        Frames(2);
    }
    // Replaces the drawn quests by known ones, which keeps the random choice out of a test. The
    // live list and the stored ids must agree, so both are written; progress and step indexes stay
    // as they were.
    void Activate(std::vector<Q> kinds) {
        ctrl->questDailyNotDone = kinds;
        std::vector<int> ints;
        for (Q q : kinds) ints.push_back(int(q));
        CUtils::SetDailyQuestItems(ints);
    }
    eng::Node* node = nullptr;
    AchievementController* ctrl = nullptr;
};

TEST_F(QuestsTest, FirstTwoDaysHaveFixedQuestsThenTheFirstIsDrawn) {
    EXPECT_EQ(ctrl->GetTaskInProgress(), (std::vector<Q>{Q::PassLevel, Q::CollectCalmness, Q::SpendTime}));
    // The stored list holds the enum values as ints, so 0, 6 and 8 are the same three kinds as in
    // the line above.
    EXPECT_EQ(CUtils::GetDailyQuestItems(), (std::vector<int>{0, 6, 8}));
    // The next reset is stored as the ticks of the coming midnight, the start of the next calendar
    // day, and not as 24 hours from now.
    EXPECT_EQ(Prefs::TimeNextDailyQuest(), eng::DateTime(2026, 3, 11).Ticks());
    ctrl->ResetAllDailyQuests();
    // The count acts as the number of the quest day: 2 selects the second fixed set, and from 3 on
    // the kinds are drawn.
    EXPECT_EQ(Prefs::CountResetDailyQuest(), 2);
    EXPECT_EQ(ctrl->GetTaskInProgress(), (std::vector<Q>{Q::CollectCalmness, Q::CollectKey, Q::SpendTime}));
    // The draw is random, so thirty days are sampled and the test checks membership, not an exact
    // list: the first place comes from three kinds, and at level 30 no VIP quest may turn up.
    for (int day = 0; day < 30; ++day) {
        ctrl->ResetAllDailyQuests();
        auto kinds = ctrl->GetTaskInProgress();
        ASSERT_EQ(kinds.size(), 3u);
        EXPECT_TRUE(kinds[0] == Q::PassLevel || kinds[0] == Q::FindWords || kinds[0] == Q::SpendTime);
        for (Q q : kinds) EXPECT_NE(q, Q::PassLevelVip) << "not before level 81";
    }
}

TEST_F(QuestsTest, PurchaseAndVipOnlyWhenAllowed) {
    Prefs::CountResetDailyQuest(2);
    bool purchase = false, vip = false;
    for (int i = 0; i < 40; ++i) {
        // Both the stored and the live list are emptied, so InitQuestDaily has nothing to keep and
        // must draw again.
        CUtils::SetDailyQuestItems({});
        ctrl->questDailyNotDone.clear();
        Prefs::CountResetDailyQuest(3);
        // Even rounds run at level 80 and odd rounds at 81, one on each side of the VIP limit, so
        // a VIP quest found in an even round is a failure.
        NewestLevel(i % 2 ? 81 : 80);
        ctrl->InitQuestDaily();
        for (Q q : ctrl->GetTaskInProgress()) {
            purchase |= q == Q::Purchase;
            if (q == Q::PassLevelVip) {
                vip = true;
                EXPECT_EQ(i % 2, 1) << "VIP quests need level 81";
            }
        }
    }
    // One of the two kinds in forty draws is enough, as chance decides which of them comes up.
    EXPECT_TRUE(purchase || vip) << "the third day opens the rarer kinds";
}

TEST_F(QuestsTest, ProgressCountsOnlyActiveKindsPastLevelTwentyFive) {
    // The limit is exclusive: at 25 a report is dropped, at 26 the same report counts.
    NewestLevel(25);
    AchievementController::UpdateProgressQuestDaily(Q::PassLevel);
    EXPECT_EQ(CUtils::GetProgressItemQuest(Q::PassLevel), 0);
    NewestLevel(26);
    AchievementController::UpdateProgressQuestDaily(Q::PassLevel);
    EXPECT_EQ(CUtils::GetProgressItemQuest(Q::PassLevel), 1);
    EXPECT_EQ(CUtils::GetProgressQuestInLevel(Q::PassLevel), 1);
    EXPECT_TRUE(Prefs::CanMoveItemQuest());
    AchievementController::UpdateProgressQuestDaily(Q::FindWords);
    EXPECT_EQ(CUtils::GetProgressItemQuest(Q::FindWords), 0) << "not active today";
    // FindWords was ignored a moment ago because it was not among the day's kinds. With it active,
    // the board's call goes through, although the board holds no reference to the controller.
    Activate({Q::FindWords, Q::PassLevel, Q::SpendTime});
    EventsBoardServices board;
    board.QuestFindWords();
    EXPECT_EQ(CUtils::GetProgressItemQuest(Q::FindWords), 1) << "the board's answers reach the quest";
}

TEST_F(QuestsTest, FirstPassLevelStepAsksForThreeUntilItsFirstClaim) {
    // The first target is 3, so the three reports below reach it exactly and the claim leaves 0
    // progress.
    EXPECT_EQ(ctrl->Target(Q::PassLevel, 0), 3);
    for (int i = 0; i < 3; ++i) AchievementController::UpdateProgressQuestDaily(Q::PassLevel);
    EXPECT_TRUE(ctrl->CheckDoneTaskDaily(Q::PassLevel));
    int coins = CurrencyController::GetBalance();
    ctrl->ClaimQuest(Q::PassLevel, {});
    EXPECT_EQ(CurrencyController::GetBalance(), coins + 5);
    EXPECT_TRUE(Prefs::IsCompleteGuideAchievement());
    EXPECT_EQ(CUtils::GetIndexItemQuest(Q::PassLevel), 1);
    EXPECT_EQ(CUtils::GetProgressItemQuest(Q::PassLevel), 0);
    EXPECT_EQ(Prefs::FirstDoneQuest(), 2);
    // Step 0 is asked for again although the index has moved to 1. The claim raised FirstDoneQuest
    // to 2, yet this running controller keeps the lowered target.
    EXPECT_EQ(ctrl->Target(Q::PassLevel, 0), 3) << "the 3 stays for the run";
}

TEST_F(QuestsTest, PlayTimeCountsInMinutesAndCarriesOver) {
    Prefs::IsCompleteGuideAchievement(true);
    Seconds(25 * 60.f);
    // Progress is kept in seconds: 25 minutes are 1500, and one second of slack allows for where
    // the ticks fall.
    EXPECT_GE(CUtils::GetProgressItemQuest(Q::SpendTime), 1499);
    EXPECT_TRUE(ctrl->CheckDoneTaskDaily(Q::SpendTime));
    ctrl->ClaimQuest(Q::SpendTime, {});
    // The claim takes the first step's 10 minutes, 600 seconds, and keeps the rest: 1500 - 600 =
    // 900, again less one for the ticks.
    EXPECT_GE(CUtils::GetProgressItemQuest(Q::SpendTime), 899);
    // The second step needs 900 seconds. Progress may stand at 899 here, so two more seconds make
    // sure it is reached.
    Seconds(2.f);
    EXPECT_TRUE(ctrl->CheckDoneTaskDaily(Q::SpendTime)) << "15 minutes already reached";
    ctrl->StopCountTime();
    int before = CUtils::GetProgressItemQuest(Q::SpendTime);
    Seconds(5.f);
    EXPECT_EQ(CUtils::GetProgressItemQuest(Q::SpendTime), before) << "the tick stops on pause";
}

TEST_F(QuestsTest, DamagedStepIndexPaysNothingExtra) {
    // A negative index matches no step of the ladder. The kind must then count as not done, and a
    // claim must leave the balance alone.
    CUtils::SetIndexItemQuest(Q::CollectCalmness, -4);
    EXPECT_FALSE(ctrl->CheckDoneTaskDaily(Q::CollectCalmness));
    int coins = CurrencyController::GetBalance();
    ctrl->ClaimQuest(Q::CollectCalmness, {});
    EXPECT_EQ(CurrencyController::GetBalance(), coins);
}

TEST_F(QuestsTest, ScoreReportCanReachTwoSteps) {
    // The first two steps need 100 and 150, so a single report of 260 covers both and leaves 10.
    AchievementController::UpdateProgressQuestDaily(Q::CollectCalmness, 260);
    // The unlocked index is zero-based, so 1 means the second step, while the counter below counts
    // both steps passed.
    EXPECT_EQ(CUtils::GetIndexQuestUnlock(Q::CollectCalmness), 1);
    EXPECT_EQ(Prefs::CountUnlockDailyQuest(), 2);
    ctrl->ClaimQuest(Q::CollectCalmness, {});
    EXPECT_TRUE(ctrl->CheckDoneTaskDaily(Q::CollectCalmness));
    ctrl->ClaimQuest(Q::CollectCalmness, {});
    EXPECT_FALSE(ctrl->CheckDoneTaskDaily(Q::CollectCalmness));
    // Each claim spends its own step's need: 260 - 100 - 150 = 10, which stays as progress towards
    // the third step.
    EXPECT_EQ(CUtils::GetProgressItemQuest(Q::CollectCalmness), 10);
}

TEST_F(QuestsTest, FinishedKindIsReplaced) {
    NewestLevel(40);
    // The ladder is 100, 150 and then 200 for each further step, so 1450 points pay for exactly
    // eight claims.
    AchievementController::UpdateProgressQuestDaily(Q::CollectCalmness, 100 + 150 + 6 * 200);
    for (int i = 0; i < 8; ++i) ctrl->ClaimQuest(Q::CollectCalmness, {});
    // The eighth claim completes the day: the finished kind stays and the firefly hour starts.
    EXPECT_EQ(Prefs::QuestClaimInDay(), 8);
    // No frame runs between the claim and this check, so the clock stands still and the end can be
    // compared to the tick.
    EXPECT_EQ(Prefs::TimeLimitedFirefly(), eng::Clock::Now().AddHours(1).Ticks());
    EXPECT_TRUE(ctrl->CheckFullTaskDaily(Q::CollectCalmness));

    ctrl->ResetAllDailyQuests();
    EXPECT_EQ(Prefs::TimeLimitedFirefly(), 0);
    // The reset set the day's claims back to 0, so the claim below is the day's first. Replacement
    // happens then, unlike on the eighth claim, where the finished kind stayed.
    Activate({Q::PassLevelDaily, Q::WatchAds, Q::FindWords});
    AchievementController::UpdateProgressQuestDaily(Q::PassLevelDaily);
    ctrl->ClaimQuest(Q::PassLevelDaily, {});
    auto kinds = ctrl->GetTaskInProgress();
    EXPECT_EQ(kinds.size(), 3u);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), Q::PassLevelDaily), 0) << "a single-step kind is replaced";
    EXPECT_EQ(CUtils::GetDailyQuestComplete(), (std::vector<int>{int(Q::PassLevelDaily)}));
}

TEST_F(QuestsTest, NinthClaimPaysAndChangesNothingElse) {
    // Stands in for eight claims already made. Progress still counts and the step still pays its 5
    // coins, but the firefly hour belongs to the eighth claim and must not start again.
    Prefs::QuestClaimInDay(8);
    Prefs::TimeLimitedFirefly(0);
    AchievementController::UpdateProgressQuestDaily(Q::CollectCalmness, 100);
    EXPECT_EQ(CUtils::GetProgressItemQuest(Q::CollectCalmness), 100);
    int coins = CurrencyController::GetBalance();
    ctrl->ClaimQuest(Q::CollectCalmness, {});
    EXPECT_EQ(CurrencyController::GetBalance(), coins + 5);
    EXPECT_EQ(Prefs::TimeLimitedFirefly(), 0);
}

TEST_F(QuestsTest, MidnightResetsEverythingWithTheAppOpen) {
    // 120 is one full step and 20 more, so the reset has both a claimable step and a remainder to
    // wipe.
    AchievementController::UpdateProgressQuestDaily(Q::CollectCalmness, 120);
    Prefs::QuestClaimInDay(3);
    eng::Clock::Set(eng::DateTime(2026, 3, 10, 23, 59, 58));
    Seconds(1.f);
    EXPECT_EQ(ctrl->TimeRefreshQuest, "00:00:01");
    // This carries the clock past midnight with no call to ResetAllDailyQuests: the controller's
    // own tick must notice the new day.
    Seconds(2.f);
    EXPECT_EQ(CUtils::GetProgressItemQuest(Q::CollectCalmness), 0);
    EXPECT_EQ(Prefs::QuestClaimInDay(), 0);
    EXPECT_EQ(Prefs::CountResetDailyQuest(), 2);
    EXPECT_EQ(ctrl->GetTaskInProgress(), (std::vector<Q>{Q::CollectCalmness, Q::CollectKey, Q::SpendTime}));
    EXPECT_EQ(Prefs::TimeNextDailyQuest(), eng::DateTime(2026, 3, 12).Ticks());
}

TEST_F(QuestsTest, ClaimableCountIsPublished) {
    std::vector<int> published;
    // The flag and the number travel together and must agree: active exactly when something can be
    // claimed.
    AchievementController::onNumAchievemntUpdate.Subscribe([&](bool active, int n) {
        EXPECT_EQ(active, n > 0);
        published.push_back(n);
    });
    Prefs::numOpenedFeedBackForm(1);
    // Replaces the platform's package list, and has to be in place before InitInstallApp runs.
    StorePlatform::installedPackages = [] { return std::vector<std::string>{"com.korvana.qek"}; };
    eng::Node::Create("Promotion")->AddComponent<PromotionController>()->InitInstallApp();
    AchievementController::UpdateProgressQuestDaily(Q::CollectCalmness, 100);
    ctrl->UpdateNumAchievement();
    ASSERT_FALSE(published.empty());
    // Three terms add up: the reached quest step, the opened feedback form and the installed app.
    // Marking the app as claimed below takes its term away and leaves 2.
    EXPECT_EQ(published.back(), 3);
    EXPECT_EQ(Prefs::FirstDoneQuest(), 1);
    CUtils::SetIsClaimAchievementInstallQEK(true);
    ctrl->UpdateNumAchievement();
    EXPECT_EQ(published.back(), 2);
}

TEST_F(QuestsTest, BadgeFollowsTheClaimableCount) {
    eng::Node* n = eng::Node::Create("Badge");
    auto* badge = n->AddComponent<CheckNumItemclaimInAchievement>();
    // The dot is a child of the badge's node, so hiding it leaves the badge component active and
    // able to show it again.
    eng::Node* dot = eng::Node::Create("Dot", n);
    badge->parrent = dot->handle();
    badge->textNumBerItemHasClaim = eng::HandleOf(dot->AddComponent<eng::Text>());
    Frames(2);
    EXPECT_FALSE(dot->activeSelf()) << "asks for the count when it starts";
    AchievementController::UpdateProgressQuestDaily(Q::CollectCalmness, 100);
    Prefs::NumPurchaseAchievement(1);
    ctrl->UpdateNumAchievement();
    EXPECT_TRUE(dot->activeSelf());
    // One reached quest step and one unclaimed purchase make 2.
    EXPECT_EQ(badge->textNumBerItemHasClaim->text, "2");
}

TEST_F(QuestsTest, SecondControllerRemovesItself) {
    eng::Node* other = eng::Node::Create("Other");
    other->AddComponent<AchievementController>();
    Frames(2);
    EXPECT_EQ(AchievementController::Instance, ctrl);
}

// Runs without the fixture, so it resets the world and opens a data directory of its own, and has
// to remove that again at the end.
TEST(LifetimeAchievements, KeyStringBothWays) {
    testkit::ResetWorld();
    auto dir = testkit::FreshDataDir("wv_events_lifetime");
    EXPECT_EQ(AchievementController::GetAchievementString(), "");
    CUtils::SetIsClaimAchievementNotification(true);
    EXPECT_EQ(AchievementController::GetAchievementString(), "notification");
    CUtils::SetIsClaimAchievementNotification(false);
    CUtils::SetIsClaimAchievementPurchase(true);
    CUtils::SetIsClaimAchivementCompleteActionOpenedFeedBack(true);
    // The keys come out in a fixed order and not in the order the flags were set: purchase was set
    // first but is written last.
    EXPECT_EQ(AchievementController::GetAchievementString(), "feedback_purchase");
    CUtils::SetIsClaimAchievementInstallQEJ(true);
    CUtils::SetIsClaimAchievementPurchase(false);
    EXPECT_EQ(AchievementController::GetAchievementString(), "feedback_installQEJ");

    eng::PrefStore::ResetForTests();
    // Empty parts between the underscores are skipped, and the order of the keys read does not
    // matter.
    AchievementController::SetAchievement("__tracking__feedback_");
    EXPECT_TRUE(CUtils::GetIsClaimAchievementAllowTracking());
    EXPECT_TRUE(CUtils::GetIsClaimAchivementCompleteActionOpenedFeedBack());
    EXPECT_EQ(AchievementController::GetAchievementString(), "feedback_tracking");
    // Reading a string adds flags and clears none: tracking stays although it is missing here, and
    // the unknown key is dropped.
    AchievementController::SetAchievement("Feedback_installQNU_bogus");
    EXPECT_EQ(AchievementController::GetAchievementString(), "feedback_tracking_installQNU");
    EXPECT_EQ(AchievementController::LifetimeClaimable(), 0) << "claimed flags count nothing";
    eng::PrefStore::ResetForTests();
    std::error_code ec;
    // The error_code overload keeps a failed clean-up from throwing out of the test.
    std::filesystem::remove_all(dir, ec);
}

}  // namespace

namespace {

// Inherits the level 30 controller, because the ladder shares its midnight tick with the daily
// quests.
class BrainMasterTest : public QuestsTest {};

TEST_F(BrainMasterTest, WordsCountOnlyInTheMainModePastLevelTwenty) {
    NewestLevel(20);
    AchievementController::UpdateWordsGetBrainMaster();
    EXPECT_EQ(Prefs::WordsGetBrainMasterInLevel(), 0);
    NewestLevel(21);
    config->playMode = PlayMode::DAILY;
    AchievementController::UpdateWordsGetBrainMaster();
    EXPECT_EQ(Prefs::WordsGetBrainMasterInLevel(), 0);
    config->playMode = PlayMode::MAIN;
    EventsBoardServices board;
    board.UpdateWordsGetBrainMaster();
    EXPECT_EQ(Prefs::WordsGetBrainMasterInLevel(), 1);
    // Words gather in a per-level counter first. This moves them to the total and zeroes the
    // counter, so a level's words are not added twice.
    AchievementController::AddLevelWordsToBrainMaster();
    EXPECT_EQ(Prefs::TotalWordsBrainMaster(), 1);
    EXPECT_EQ(Prefs::WordsGetBrainMasterInLevel(), 0);
}

TEST_F(BrainMasterTest, TargetsCoveredByTheBalance) {
    struct Case { int balance, step, covered, remaining; };
    // The first targets are 2, 5, 10 and 15. A balance of 20 covers 2 + 5 + 10 = 17, and the 3
    // left are 12 short of 15. There are ten steps, so step 10 is past the end, and with no step
    // left to reach the remainder is 0.
    for (Case c : {Case{20, 0, 3, 12}, Case{1, 0, 0, 1}, Case{400, 0, 10, 0}, Case{0, 10, 0, 0}, Case{95, 9, 1, 0},
                   Case{7, 0, 2, 10}}) {
        Prefs::TotalWordsBrainMaster(c.balance);
        Prefs::CurrentStepBrainMaster(c.step);
        // Starts at a value no case expects, so an output that is never written fails the check.
        int remaining = -1;
        EXPECT_EQ(AchievementController::GetNumBrainMasterCanClaim(remaining), c.covered) << c.balance << "@" << c.step;
        EXPECT_EQ(remaining, c.remaining) << c.balance << "@" << c.step;
    }
    Prefs::TotalWordsBrainMaster(20);
    Prefs::CurrentStepBrainMaster(2);
    // Takes the need of the current step from the balance: step 2 is the third target, so 20 - 10
    // = 10.
    AchievementController::UpdateWordBrainMasterAfterClaim();
    EXPECT_EQ(Prefs::TotalWordsBrainMaster(), 10);
}

TEST_F(BrainMasterTest, MidnightResetsTheLadderAndClosesTheDoubleWindow) {
    Prefs::TotalWordsBrainMaster(33);
    Prefs::CurrentStepBrainMaster(4);
    Prefs::BrainMasterLevelRemaining(0);
    // The window would run until half past midnight, so it is still open at the reset. A cleared
    // value then proves that the reset closed it and not its own expiry.
    Prefs::TimeBrainX2(eng::DateTime(2026, 3, 11, 0, 30, 0).Ticks());
    Seconds(1.5f);
    EXPECT_GT(ctrl->TimeBrainX2.TotalSeconds(), 0);
    eng::Clock::Set(eng::DateTime(2026, 3, 10, 23, 59, 59));
    Seconds(2.f);
    EXPECT_EQ(Prefs::TotalWordsBrainMaster(), 0);
    EXPECT_EQ(Prefs::CurrentStepBrainMaster(), 0);
    EXPECT_EQ(Prefs::BrainMasterLevelRemaining(), 2);
    EXPECT_EQ(Prefs::TimeBrainX2(), 0);
}

TEST_F(BrainMasterTest, DoubleWindowEndsByItself) {
    Prefs::TimeBrainX2(eng::Clock::Now().AddSeconds(2).Ticks());
    Seconds(1.f);
    EXPECT_GT(Prefs::TimeBrainX2(), 0);
    // 3.5 seconds have now passed, beyond the 2 second window, so a tick has seen the end and
    // cleared the stored time.
    Seconds(2.5f);
    EXPECT_EQ(Prefs::TimeBrainX2(), 0);
    // The last tick can fall after the end, so the time left may be negative as well as zero.
    EXPECT_LE(ctrl->TimeBrainX2.Ticks(), 0);
}

}  // namespace
