// The quests dialog as the player meets it: cards claim reached steps as their bars fill, the
// day's bar counts the claims, the done panel holds the other bars, swipes switch tabs.
#include "../events/EventScreensFixture.h"
#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "events/AchievementController.h"
#include "events/AchievementDialog.h"
#include "events/AchievementViews.h"
#include "events/ItemAchievementDaily.h"
#include "foundation/CUtilsPrefsEvents.h"

namespace {
using Q = QuestEventDaily;

// Opens the real dialog over a running event screen with three known quests. Tests set the stored
// progress first, open the dialog, then let time pass, because a reached step is claimed only once
// its card's bar has filled.
class AchievementDialogTest : public EventScreensTest {
protected:
    void SetUp() override {
        EventScreensTest::SetUp();
        // Templates and slots have to be in place before a dialog is opened, since the cards are
        // built from them.
        AchievementViews::RegisterTemplates();
        AchievementViews::AssignSlots(*dc);
        NewestLevel(40);
        controller = game->AddComponent<AchievementController>();
        Frames(1);
        // A pending guide would hold all bars empty, and no test could claim; the guide's own test
        // turns it back on.
        Prefs::FirstShowGuideOpenQuest(false);
        Quests({Q::PassLevel, Q::FindWords, Q::SpendTime});
    }
    void Quests(std::vector<Q> kinds) {
        std::vector<int> ints;
        for (Q q : kinds) ints.push_back(int(q));
        // The stored list and the running controller's list are written together. The controller
        // has already started, so changing only one would leave the two disagreeing about the
        // day's quests.
        CUtils::SetDailyQuestItems(ints);
        controller->questDailyNotDone = kinds;
    }
    AchievementDialog* Open() {
        dc->ShowDialog(DialogType::AchivementDialog);
        Frames(2);
        return AchievementDialog::instance;
    }
    // Looks a card up by the quest it shows now, so a card that took over a new quest is found
    // under the new kind. Returns null if no card shows the quest.
    ItemAchievementDaily* Card(AchievementDialog* d, Q q) {
        for (auto& c : d->itemsDaily)
            if (c && c->questEvent == q) return c.get();
        return nullptr;
    }
    // A missing button counts as off.
    static bool On(const eng::Handle<eng::Button>& b) { return b && b->interactable; }

    AchievementController* controller = nullptr;
};

TEST_F(AchievementDialogTest, ReachedStepsOnTwoCardsClaimAsTheirBarsFill) {
    CUtils::SetProgressItemQuest(Q::PassLevel, 3);  // the first-ever PassLevel step asks for 3
    // The first FindWords step asks for 20, so 5 are left over after the claim and carry into the
    // next step, which asks for 40.
    CUtils::SetProgressItemQuest(Q::FindWords, 25);
    int coins = CurrencyController::GetBalance();
    auto* d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(On(d->lifetimeButton)) << "a claimable step keeps the lifetime tab locked";
    EXPECT_EQ(d->VisibleCards().size(), 3u);
    EXPECT_EQ(Prefs::QuestClaimInDay(), 0) << "nothing is claimed before the bars have filled";
    Seconds(3);
    EXPECT_EQ(Prefs::QuestClaimInDay(), 2);
    EXPECT_EQ(d->progressAllTasks->text, "2/8");
    EXPECT_EQ(CurrencyController::GetBalance(), coins + 10);
    EXPECT_EQ(CUtils::GetIndexItemQuest(Q::PassLevel), 1);
    EXPECT_EQ(CUtils::GetProgressItemQuest(Q::FindWords), 5) << "the step's target is consumed";
    EXPECT_EQ(Card(d, Q::FindWords)->progressText->text, "5/40") << "the card turned to its next step";
    // More time with nothing left to claim: the count must hold at 2, and the lifetime tab becomes
    // available.
    Seconds(2);
    EXPECT_TRUE(On(d->lifetimeButton));
    EXPECT_EQ(Prefs::QuestClaimInDay(), 2) << "each step pays once";
}

TEST_F(AchievementDialogTest, ACardShowsTheCurrentStepAndWholeMinutes) {
    CUtils::SetIndexItemQuest(Q::PassLevel, 1);
    CUtils::SetProgressItemQuest(Q::PassLevel, 2);
    // Progress is kept in seconds but shown in whole minutes, so 130 appears as 2 of 10.
    CUtils::SetProgressItemQuest(Q::SpendTime, 130);  // 2 min 10 s
    auto* d = Open();
    Seconds(2);
    EXPECT_EQ(Card(d, Q::PassLevel)->progressText->text, "2/5");
    EXPECT_EQ(Card(d, Q::PassLevel)->title->text, "Finish 5 Levels");
    EXPECT_EQ(Card(d, Q::PassLevel)->rewardText->text, "x10");
    EXPECT_EQ(Card(d, Q::SpendTime)->progressText->text, "2/10");
    // The bar follows the step's share: 2 of 5 is 0.4.
    EXPECT_NEAR(Card(d, Q::PassLevel)->BarValue(), 0.4f, 1e-3f);
    EXPECT_FALSE(Card(d, Q::CollectKey)->node()->activeSelf()) << "inactive kinds have no card";
}

TEST_F(AchievementDialogTest, AFinishedSingleStepQuestTurnsIntoAnUnusedKind) {
    Quests({Q::PassLevel, Q::ScratchTicket, Q::SpendTime});
    CUtils::SetProgressItemQuest(Q::ScratchTicket, 1);
    auto* d = Open();
    Seconds(3);
    EXPECT_EQ(Prefs::QuestClaimInDay(), 1);
    auto now = controller->GetTaskInProgress();
    ASSERT_EQ(now.size(), 3u);
    // The replacement takes the finished quest's place in the list, which was index 1 in the order
    // set above.
    Q fresh = now[1];
    EXPECT_NE(fresh, Q::ScratchTicket);
    EXPECT_NE(fresh, Q::PassLevel);
    EXPECT_NE(fresh, Q::SpendTime);
    EXPECT_FALSE(Card(d, Q::ScratchTicket)->node()->activeSelf());
    ASSERT_NE(Card(d, fresh), nullptr);
    EXPECT_TRUE(Card(d, fresh)->node()->activeSelf());
    EXPECT_EQ(d->VisibleCards().size(), 3u);
}

TEST_F(AchievementDialogTest, TheEighthClaimHoldsTheOtherBarsUntilTheDonePanelCloses) {
    // Two steps are ready and one claim is missing from the day's eight. The first bar to fill
    // makes it 8 and opens the done panel, which must stop the other bar before it claims.
    Prefs::QuestClaimInDay(7);
    CUtils::SetProgressItemQuest(Q::FindWords, 20);
    CUtils::SetIndexItemQuest(Q::PassLevel, 1);
    CUtils::SetProgressItemQuest(Q::PassLevel, 5);
    auto* d = Open();
    Seconds(3);
    EXPECT_EQ(Prefs::QuestClaimInDay(), 8) << "the second reached step waits";
    EXPECT_EQ(d->progressAllTasks->text, "8/8");
    ASSERT_TRUE(d->doneDialog);
    EXPECT_TRUE(d->doneDialog->activeSelf());
    // The eighth claim also grants the day's reward, seen here as a firefly end time.
    EXPECT_GT(Prefs::TimeLimitedFirefly(), 0);
    d->ShowDoneDialog(false);
    Seconds(3);
    EXPECT_FALSE(d->doneDialog->activeSelf());
    // The count may go past the day's target of 8.
    EXPECT_EQ(Prefs::QuestClaimInDay(), 9) << "the held bar resumed and claimed";
}

TEST_F(AchievementDialogTest, SwipesSwitchTabsOnlyWhenLongAndMostlySideways) {
    struct Case {
        eng::Vec2 move;
        bool daily;
    } cases[] = {{{-40, 0}, true}, {{-60, 70}, true}, {{-60, 10}, false}};
    // Moving 40 is too short, and 60 across with 70 down is more vertical than sideways; only 60
    // across with 10 down switches. The dialog is reopened for each case, so every one starts on
    // the daily tab.
    for (const auto& c : cases) {
        auto* d = Open();
        Seconds(1);
        ASSERT_TRUE(On(d->lifetimeButton));
        d->Swipe({300, 500}, eng::Vec2{300, 500} + c.move);
        EXPECT_EQ(d->DailyShown(), c.daily) << c.move.x << "," << c.move.y;
        EXPECT_EQ(d->lifetimePanel->activeSelf(), !c.daily);
        d->Close();
        Seconds(1);
    }
    auto* d = Open();
    Seconds(1);
    d->Swipe({300, 500}, {240, 510});
    // Lets the tab change finish, so the daily button can be used again before the swipe back.
    Seconds(1);
    EXPECT_TRUE(On(d->dailyButton));
    d->Swipe({240, 500}, {300, 500});
    EXPECT_TRUE(d->DailyShown()) << "a swipe to the right brings back the daily tab";
}

TEST_F(AchievementDialogTest, TheFireflyLineShowsTheHourOnlyOnceTheDayIsDone) {
    auto* d = Open();
    Seconds(1.5f);
    // With the day unfinished, the line shows the one-hour prize rather than a running time.
    EXPECT_EQ(d->timeLimitedFirefly->text, "       1h");
    EXPECT_TRUE(d->infinitySymbol->activeSelf());
    d->Close();
    Seconds(1);
    Prefs::QuestClaimInDay(8);
    // The five extra seconds outlast the 1.5 seconds waited below, so the minutes still read 30.
    // Only the start of the text is compared because the seconds keep counting.
    Prefs::TimeLimitedFirefly(eng::Clock::Now().AddMinutes(30).AddSeconds(5).Ticks());
    d = Open();
    Seconds(1.5f);
    EXPECT_EQ(d->timeLimitedFirefly->text.substr(0, 3), "30:");
    EXPECT_FALSE(d->infinitySymbol->activeSelf());
}

TEST_F(AchievementDialogTest, ClosingClearsTheOpeningFlagsAndTheBackKeyCloses) {
    // Set beforehand, so the check after closing proves that the flag was cleared and not merely
    // never set.
    Prefs::IsAutoOpenQuest(true);
    Open();
    Seconds(1);
    eng::Input::InjectKey("escape");
    Seconds(1);
    EXPECT_FALSE(Prefs::IsAutoOpenQuest());
    EXPECT_FALSE(Prefs::IsFirstTimeOpenQuest());
    EXPECT_EQ(AchievementDialog::instance, nullptr);
    EXPECT_FALSE(Showing(DialogType::AchivementDialog));
}

TEST_F(AchievementDialogTest, APendingFirstOpenGuideKeepsBarsEmptyUntilClosed) {
    // The guide shows when it is pending and the quests have not been marked as opened for the
    // first time. Both must be set before opening.
    Prefs::FirstShowGuideOpenQuest(true);
    Prefs::IsFirstTimeOpenQuest(false);
    CUtils::SetProgressItemQuest(Q::PassLevel, 3);
    auto* d = Open();
    Seconds(3);
    // The step is already reached, but the bar is held at zero and claims follow the bar, so
    // nothing is paid until the guide closes.
    EXPECT_EQ(Prefs::QuestClaimInDay(), 0);
    EXPECT_FLOAT_EQ(Card(d, Q::PassLevel)->BarValue(), 0.f);
    ASSERT_TRUE(d->firstGuideOpen);
    EXPECT_TRUE(d->firstGuideOpen->node()->activeSelf());
    EXPECT_FALSE(On(d->dailyButton));
    EXPECT_FALSE(On(d->lifetimeButton));
    d->ShowFirstGuideOpen(false);
    Seconds(3);
    EXPECT_FALSE(d->firstGuideOpen->node()->activeSelf());
    EXPECT_EQ(Prefs::QuestClaimInDay(), 1);
}

}  // namespace

namespace {
TEST_F(AchievementDialogTest, ANewDaySwapsTheOpenDialogsCardsForTheNewQuests) {
    auto* d = Open();
    Seconds(1);
    // The clock is moved to this moment next, so it has to be a real one.
    ASSERT_GT(Prefs::TimeNextDailyQuest(), 0);
    // Past the quests' refresh moment: the controller's next tick starts the new day.
    eng::Clock::Set(eng::DateTime::FromTicks(Prefs::TimeNextDailyQuest()).AddSeconds(1));
    Seconds(2);
    std::vector<Q> shown, drawn = controller->GetTaskInProgress();
    for (auto* c : d->VisibleCards()) shown.push_back(c->questEvent);
    // Slots may show the quests in another order than they were drawn, so both lists are sorted
    // and only their contents compared.
    std::sort(shown.begin(), shown.end());
    std::sort(drawn.begin(), drawn.end());
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(shown, drawn);
    for (auto& slot : d->itemsDailyParent) EXPECT_EQ(slot->childCount(), 1) << "one card a slot, no stale copies";
}
}  // namespace
