// The weekday event dialog: the shown step, claiming with its reward, the sixth claim, the
// close rules; and the step tables behind it.
#include "EventScreensFixture.h"
#include "localisation/LanguageControl.h"
#include "engine/ui/Slider.h"
#include "events/EventButton.h"
#include "events/WeekdayEvent.h"
#include "foundation/MonoUtils.h"
#include "shell/HomeController.h"

namespace {

// Opens the weekday event dialog over a home screen and follows it through its claims and its ways
// of closing. Each test writes the collected items and claimed steps to Prefs first, because the
// dialog shows the step they describe when it opens. OnClaimClick then runs as a timed sequence,
// so tests let seconds pass before they read Prefs, coins and texts. The date is a Monday, which
// makes the leaf event the active one. The first test stands apart and checks the step tables and
// time format.
class WeekdayDialogTest : public EventScreensTest {
protected:
    void SetUp() override {
        EventScreensTest::SetUp();
        eng::Node* header = eng::Node::Create("MonoUtils");
        header->AddComponent<MonoUtils>();
        NewestLevel(40);
        Day(2026, 3, 9);  // Monday: leaves 1, 3, 5, 10, 15, 20
        // The home screen with its leaf-event button, which the dialog refreshes.
        eng::SceneManager::Register(2, "Gameplay", [this] { ++played; });
        eng::Node* home = eng::Node::Create("Home");
        homeScreen = home->AddComponent<HomeController>();
        leafButton = EventViews::BuildEventButton(home, TypeEvent::COLLECT_LEAF);
        homeScreen->eventButtons.push_back(eng::HandleOf(leafButton));
        Frames(2);
        // The home screen may bring up dialogs of its own. They are closed one by one, with time
        // for each to leave, so that a test begins with none showing.
        while (dc->current) {
            dc->CloseCurrentDialog();
            Seconds(0.5f);
        }
        // The button starts hidden, so finding it active later proves that the dialog refreshed
        // it.
        leafButton->node()->SetActive(false);
    }
    bool LeafButtonRefreshed() const { return leafButton->node()->activeSelf(); }
    // Gives the dialog that is current after two frames. Callers check for null, as nothing
    // guarantees that it came up.
    WeekdayEvent* Open(DialogType type = DialogType::CollectLeafDialog) {
        dc->ShowDialog(type, DialogShow::REPLACE_CURRENT);
        Frames(2);
        return Current<WeekdayEvent>();
    }
    HomeController* homeScreen = nullptr;
    EventButton* leafButton = nullptr;
    int played = 0;
};

TEST_F(WeekdayDialogTest, StepTablesByTypeAndByDialog) {
    WeekdayEventData key(TypeEvent::COLLECT_KEY);
    // The table is reached through a pointer, so validity is asserted before it is read.
    ASSERT_TRUE(key.IS_VALID);
    EXPECT_EQ(*key.VALUE_COLLECT_NEED_EARN_BY_STEP, (std::vector<int>{1, 2, 2, 3, 3, 4}));
    // Days are counted from Sunday as 0, so 2 is Tuesday, the day of the key event.
    EXPECT_EQ(key.INDEX_DAY_IN_WEEK_START, 2);
    EXPECT_EQ(WeekdayEventData(DialogType::CollectLeafDialog).TYPE_EVENT, TypeEvent::COLLECT_LEAF);
    EXPECT_EQ(WeekdayEventData(DialogType::CollectLetterDialog).TYPE_EVENT, TypeEvent::COLLECT_LETTER);
    EXPECT_EQ(WeekdayEventData(DialogType::CollectKeyDialog).TYPE_EVENT, TypeEvent::COLLECT_KEY);
    EXPECT_EQ(WeekdayEventData(DialogType::CollectWordDialog).TYPE_EVENT, TypeEvent::COLLECT_WORD);
    EXPECT_FALSE(WeekdayEventData(TypeEvent::CANDY).IS_VALID);
    EXPECT_FALSE(WeekdayEventData(DialogType::Shop).IS_VALID);
    // From one day on, days and hours are shown; below that, a clock with seconds.
    EXPECT_EQ(WeekdayEvent::FormatTime(eng::TimeSpan(1, 5, 0, 0)), "1d 5h");
    EXPECT_EQ(WeekdayEvent::FormatTime(eng::TimeSpan(0, 5, 4, 3)), "05:04:03");
    auto* language = eng::Node::Create("Language")->AddComponent<LanguageControl>();
    language->SetLanguage(1);
    EXPECT_EQ(WeekdayEvent::FormatTime(eng::TimeSpan(1, 5, 0, 0)), "1j 5h");  // the French units
    // The other texts expected in these tests are English, so the language is set back.
    language->SetLanguage(0);
}

TEST_F(WeekdayDialogTest, OpeningShowsTheStepTextAndLetterPlace) {
    auto* d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->messageText->text, "Collect Four-leaf Clovers <sprite index=0> all day long and\nearn lucky gifts!");
    EXPECT_EQ(d->progressText->text, "0/1");
    EXPECT_EQ(d->letterShowRect->anchoredPosition, d->posLetterScreen[0]);
    EXPECT_TRUE(Active(d->letGoButton));
    EXPECT_TRUE(Active(d->goldObject)) << "step 1 pays coins";
    d->Close();
    // The dialog needs time to close before it is opened again with the new step in Prefs.
    Frames(40);
    Prefs::WeekdayEventStepCollected(1);
    Prefs::WeekdayEventNumCollectedItem(1);
    d = Open();
    ASSERT_NE(d, nullptr);
    // The second step needs 3 and 1 is collected, so 2 more are asked for.
    EXPECT_EQ(d->messageText->text, "Collect 2 more Four-leaf Clovers <sprite index=0> to earn\nlucky gifts!");
    EXPECT_EQ(d->letterShowRect->anchoredPosition, d->posLetterScreen[1]);
    EXPECT_TRUE(Active(d->rocketObject));
    EXPECT_NE(d->timeText->text, "");
}

TEST_F(WeekdayDialogTest, ClaimSpendsTheNeedPaysOnceAndShowsTheNextStep) {
    // With two steps claimed the third is next, which needs 5. The 7 collected are shown capped as
    // 5/5, though the surplus is kept.
    Prefs::WeekdayEventStepCollected(2);
    Prefs::WeekdayEventNumCollectedItem(7);
    int coins = CurrencyController::GetBalance();
    auto* d = Open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->progressText->text, "5/5");
    // Time for the progress to fill and the claim panel to come up.
    Seconds(1.7f);
    EXPECT_TRUE(Active(d->claimPanel));
    EXPECT_FALSE(Prefs::FirstCollectRewardWeekday());
    d->OnClaimClick();
    // Closing is locked while the claim runs, so that the reward and the step change cannot be cut
    // off. The CloseDialog below must have no effect.
    EXPECT_FALSE(d->canClose);
    d->CloseDialog();
    Frames(1);
    EXPECT_TRUE(Showing(DialogType::CollectLeafDialog)) << "no close during a claim";
    Seconds(4.f);
    EXPECT_EQ(Prefs::WeekdayEventStepCollected(), 3);
    // The claim spends the need and keeps the rest: 7 - 5 = 2, which counts towards the next step.
    EXPECT_EQ(Prefs::WeekdayEventNumCollectedItem(), 2);
    EXPECT_EQ(CurrencyController::GetBalance(), coins + 50) << "credited once";
    EXPECT_EQ(QueuedCount("claim_event_prize"), 1u);
    // The event reports the step just claimed, counted from 1.
    EXPECT_EQ(Queued("claim_event_prize", "game_event_progress"), (std::vector<long long>{3}));
    EXPECT_TRUE(d->canClose);
    Seconds(3.f);
    EXPECT_EQ(d->progressText->text, "2/10");
    // The fourth step needs 10 and 2 are carried over, so 8 are missing.
    EXPECT_EQ(d->messageText->text, "Collect 8 more Four-leaf Clovers <sprite index=0> to earn\nlucky gifts!");
    EXPECT_TRUE(LeafButtonRefreshed());
    d->CloseDialog();
    Frames(40);
    EXPECT_FALSE(Showing(DialogType::CollectLeafDialog));
}

TEST_F(WeekdayDialogTest, SixthClaimFinishesTheDay) {
    Prefs::WeekdayEventStepCollected(5);
    // The sixth step needs 20. The surplus of 3 is not carried over this time, because finishing
    // the event sets the count to 0.
    Prefs::WeekdayEventNumCollectedItem(23);
    int rockets = Prefs::NumRocket();
    auto* d = Open();
    ASSERT_NE(d, nullptr);
    Seconds(1.7f);
    d->OnClaimClick();
    Seconds(4.f);
    EXPECT_EQ(Prefs::NumRocket(), rockets + 20);
    EXPECT_TRUE(Prefs::WeekdayEventFinished());
    EXPECT_EQ(Prefs::WeekdayEventNumCollectedItem(), 0);
    EXPECT_EQ(Prefs::WeekdayEventStepCollected(), 6);
    Seconds(1.5f);
    EXPECT_EQ(d->messageText->text, "Congratulations! You've completed Lucky Monday!");
    // A finished event counts as off for the rest of the day.
    EXPECT_FALSE(hub->IsOnEventCollect(TypeEvent::COLLECT_LEAF));
}

TEST_F(WeekdayDialogTest, ClaimWithoutAReachedStepDoesNothing) {
    Prefs::WeekdayEventNumCollectedItem(0);
    auto* d = Open();
    ASSERT_NE(d, nullptr);
    // The first step needs 1 and nothing is collected, so the claim must stop before it locks the
    // dialog or moves the step.
    d->OnClaimClick();
    Seconds(3.f);
    EXPECT_EQ(Prefs::WeekdayEventStepCollected(), 0);
    EXPECT_TRUE(d->canClose);
}

TEST_F(WeekdayDialogTest, LetsGoClosesIntoTheHomePlay) {
    auto* d = Open();
    ASSERT_NE(d, nullptr);
    // The level is not started by the dialog itself: it closes first, and the home screen's play
    // then loads scene 2.
    d->OnLetGoClick();
    Seconds(2.f);
    EXPECT_EQ(played, 1) << "home's play starts the level";
    EXPECT_FALSE(Showing(DialogType::CollectLeafDialog));
}

TEST_F(WeekdayDialogTest, CloseIntoTheEventButton) {
    // The button has to be visible before the dialog opens, so that there is a place to shrink
    // into.
    leafButton->node()->SetActive(true);
    Frames(1);
    auto* d = Open();
    ASSERT_NE(d, nullptr);
    // A handle becomes empty when its node is destroyed, which a raw pointer could not show.
    eng::Handle<eng::Node> dialogNode = d->node()->handle();
    d->CloseDialog();
    Seconds(1.f);
    EXPECT_FALSE(dialogNode) << "the dialog shrank into the button and is gone";
    EXPECT_FALSE(Showing(DialogType::CollectLeafDialog));
    EXPECT_TRUE(leafButton->node()->activeSelf());
}

}  // namespace
