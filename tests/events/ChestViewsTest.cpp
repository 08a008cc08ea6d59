// The chest button and the chest dialog following the countdown chest.
#include "EventScreensFixture.h"
#include "foundation/Const.h"

namespace {

// Runs against one chest of kind 1 and tier 1, shown by a button on a game screen and, when a test
// asks for it, by the dialog.
class ChestViewsTest : public EventScreensTest {
protected:
    void SetUp() override {
        EventScreensTest::SetUp();
        // Saved before a test calls AddEvent, because the chest takes its length from this kind.
        Prefs::TypeBTFInLevel(1);  // 300 s
        Prefs::TypeBTFOpenGift(1);
        screen = eng::Node::Create("GameScreen");
        button = EventViews::BuildCollectEventButton(screen);
        Frames(1);
        button->Init();
    }
    // The two frames let the dialog come up and read the chest's state. The result is null if
    // another dialog is in front.
    CollectEventDialog* OpenDialog() {
        dc->ShowDialog(DialogType::CollectEvent, DialogShow::REPLACE_CURRENT);
        Frames(2);
        return Current<CollectEventDialog>();
    }
    // The reward is drawn from a table, so a test can only check that it equals one of the
    // entries, in both currency and amount.
    static bool InTier(ItemAmount r, const std::vector<ItemAmount>& table) {
        for (auto e : table)
            if (e == r) return true;
        return false;
    }
    eng::Node* screen = nullptr;
    CollectEventButton* button = nullptr;
};

TEST_F(ChestViewsTest, TimeText) {
    // Minutes and seconds are both padded to two digits: 245 is 4 * 60 + 5, so 04:05.
    for (auto [t, text] : {std::pair{65, "01:05"}, {600, "10:00"}, {9, "00:09"}, {245, "04:05"}, {1199, "19:59"}})
        EXPECT_EQ(CollectEventButton::FomatTime(t), text);
}

TEST_F(ChestViewsTest, ButtonShowsOnTheFirstTickWithItsGuideOnce) {
    EXPECT_EQ(button->canvasGroup->alpha, 0.f);
    EXPECT_EQ(hub->CollectEventBtnTransform(), button->node());
    hub->AddEvent(RewardEventType::BUTTERFLY);
    Seconds(1.5f);
    EXPECT_EQ(button->canvasGroup->alpha, 1.f);
    EXPECT_TRUE(Prefs::IsShowGuideCountDown());
    // 04:58 is 298 s: after 1.5 s the shown time has already dropped by two from 300.
    EXPECT_EQ(button->timeText->text, "04:58");
    EXPECT_EQ(button->goldText->text, "3");
    Seconds(300.f);
    EXPECT_FALSE(Prefs::IsShowGuideCountDown()) << "the next countdown plays the guide again";
    EXPECT_TRUE(Active(button->claimBlock));
    EXPECT_FALSE(Active(button->timeBlock));
    // Removing the event hides the button and also puts the time block back, so that the next
    // countdown does not start with the claim block showing.
    hub->RemoveEvent(RewardEventType::BUTTERFLY);
    EXPECT_EQ(button->canvasGroup->alpha, 0.f);
    EXPECT_TRUE(Active(button->timeBlock));
}

TEST_F(ChestViewsTest, AChestReadyWhenTheLevelStartsIsShownAndTappableOnlyThen) {
    EXPECT_FALSE(button->canvasGroup->blocksRaycasts) << "a hidden chest takes no taps";
    hub->AddEvent(RewardEventType::BUTTERFLY);
    Seconds(301.f);
    ASSERT_TRUE(hub->IsReadyOpenGift());
    // The next level's button finds the chest ready: no tick will come to show it.
    CollectEventButton* next = EventViews::BuildCollectEventButton(screen);
    Frames(1);
    next->Init();
    // Visibility and taps have to change together; a visible chest that let taps through could not
    // be opened.
    EXPECT_EQ(next->canvasGroup->alpha, 1.f);
    EXPECT_TRUE(next->canvasGroup->blocksRaycasts);
    EXPECT_TRUE(Active(next->claimBlock));
}

TEST_F(ChestViewsTest, DialogShowsTheCountdownAndTurnsReadyWhenItEnds) {
    hub->AddEvent(RewardEventType::BUTTERFLY);
    Seconds(50.5f);
    auto* d = OpenDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(Active(d->counDownBlock));
    // The expected text is built from the hub's remaining time, so the check is that both agree
    // and not which second it is.
    EXPECT_EQ(d->timeText->text, "Open in: " + CollectEventButton::FomatTime(hub->GetTimeCountDownRemain()));
    EXPECT_EQ(d->coinToOpen, 3);
    EXPECT_EQ(d->numText1->text, "1");
    // 50.5 s and 260 s make 310.5 s, past the 300 s end. The dialog is open all the while and has
    // to switch by itself.
    Seconds(260.f);
    EXPECT_TRUE(Active(d->openGift));
    EXPECT_FALSE(Active(d->counDownBlock));
}

TEST_F(ChestViewsTest, PayingOpensAtOnceAndCollectingPaysTheTier) {
    hub->AddEvent(RewardEventType::BUTTERFLY);
    Seconds(50.5f);  // 250 s left: 3 coins
    CurrencyController::SetBalance(100);
    auto* d = OpenDialog();
    ASSERT_NE(d, nullptr);
    d->OpenGift();
    EXPECT_EQ(CurrencyController::GetBalance(), 97);
    EXPECT_EQ(CPlayerPrefs::GetInt("coin_used", 0), 3);
    // Paying ends the countdown at once, and the button is hidden although the reward has not been
    // collected yet.
    EXPECT_EQ(hub->GettateCountDown(), StateCountDown::OFF);
    EXPECT_EQ(button->canvasGroup->alpha, 0.f);
    EXPECT_TRUE(Active(d->rewardBlock));
    // Silver is the table that goes with tier 1, set in SetUp.
    EXPECT_TRUE(InTier(d->reward, Const::REWARD_COLLECT_EVENT_SILVER));
    EXPECT_EQ(d->valueText->text, "x" + std::to_string(d->reward.second));

    // Read after the price was paid, so the differences below are the reward alone.
    int coins = CurrencyController::GetBalance(), bees = CurrencyController::GetBee(), rockets = Prefs::NumRocket();
    // Copied because the dialog may be gone once the reward is collected.
    auto r = d->reward;
    d->TapToCollect();
    Frames(2);
    // The drawn currency must go up by its amount and the others must show a difference of 0.
    EXPECT_EQ(CurrencyController::GetBalance() - coins, r.first == VirtualCurrencyNameType::COIN ? r.second : 0);
    EXPECT_EQ(CurrencyController::GetBee() - bees, r.first == VirtualCurrencyNameType::BEE ? r.second : 0);
    EXPECT_EQ(Prefs::NumRocket() - rockets, r.first == VirtualCurrencyNameType::ROCKET ? r.second : 0);
    EXPECT_EQ(hub->GetNumReward(), 0);
    EXPECT_FALSE(Showing(DialogType::CollectEvent));
}

TEST_F(ChestViewsTest, TooFewCoinsOpensTheShopAndDebitsNothing) {
    hub->AddEvent(RewardEventType::BUTTERFLY);
    Seconds(50.5f);
    // One coin short of the price of 3. The balance stays as it is and the countdown goes on
    // behind the shop.
    CurrencyController::SetBalance(2);
    auto* d = OpenDialog();
    ASSERT_NE(d, nullptr);
    d->OpenGift();
    Frames(2);
    EXPECT_EQ(CurrencyController::GetBalance(), 2);
    EXPECT_TRUE(Showing(DialogType::Shop));
    EXPECT_EQ(analytics->SalePlacementIAP, "other");
    EXPECT_EQ(hub->GettateCountDown(), StateCountDown::ON);
}

TEST_F(ChestViewsTest, ClosingAfterPayingKeepsTheRewardForTheNextStart) {
    hub->AddEvent(RewardEventType::BUTTERFLY);
    Seconds(10.5f);
    auto* d = OpenDialog();
    d->OpenGift();
    // The price is paid but TapToCollect was not called, so the reward has to stay counted.
    d->Close();
    Frames(30);
    EXPECT_FALSE(Showing(DialogType::CollectEvent));
    EXPECT_EQ(hub->GetNumReward(), 1);
    // Starts the hub again from the saved values. The paid chest must come back ready to open and
    // not as a new countdown.
    StartHub();
    EXPECT_TRUE(hub->IsReadyOpenGift());
}

TEST_F(ChestViewsTest, ClosingAReadyChestCollectsADrawnReward) {
    hub->AddEvent(RewardEventType::BUTTERFLY);
    Seconds(301.f);
    // Which currency will be drawn is not known beforehand, so the three totals are added up:
    // whichever one is paid raises the sum.
    int before = CurrencyController::GetBalance() + CurrencyController::GetBee() + Prefs::NumRocket();
    auto* d = OpenDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(Active(d->openGift));
    // Neither OpenGift nor TapToCollect is called, so Close itself has to draw the reward and pay
    // it.
    d->Close();
    Frames(30);
    int after = CurrencyController::GetBalance() + CurrencyController::GetBee() + Prefs::NumRocket();
    EXPECT_GT(after, before) << "a reward of the tier was paid, not an empty one";
    EXPECT_EQ(hub->GetNumReward(), 0);
    EXPECT_FALSE(Showing(DialogType::CollectEvent));
}

}  // namespace
