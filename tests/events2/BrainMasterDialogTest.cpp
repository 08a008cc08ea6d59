/*
 * Drives the ten-box word ladder through its dialog and its home button. Prefs holds the word
 * balance and the current box, counted from 0; opening the dialog pays the boxes that the balance
 * covers, one after another, while the tests let time run and then compare Prefs, currencies and
 * widgets. Claim is also called directly to reach refused taps and the double-reward window. The
 * button tests build their widgets by hand and call InitStart after each change of the balance.
 */
#include "tests/events2/SpinFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "events/BrainMasterDialog.h"
#include "events/AchievementController.h"
#include "foundation/CurrencyController.h"

namespace {

class BrainMasterLadder : public SpinFixture {
protected:
    BrainMasterDialog* Open() {
        eng::Node* n = eng::Templates::Instantiate(BrainMasterDialog::TEMPLATE, nullptr);
        Frames(2);
        return n ? n->GetComponent<BrainMasterDialog>() : nullptr;
    }
};

TEST_F(BrainMasterLadder, EmptyBalanceAsksForTwoWordsAndUnlocksClose) {
    auto* d = Open();
    ASSERT_NE(d, nullptr);
    Seconds(3);
    // With nothing collected the first box still needs its full target of 2 words.
    EXPECT_NE(d->message->text.find("<color=#ffff00>2</color> more words"), std::string::npos) << d->message->text;
    EXPECT_FLOAT_EQ(d->progressBoxes[0]->fillAmount, 0);
    EXPECT_TRUE(d->closeButton->interactable);
    EXPECT_EQ(Prefs::CurrentStepBrainMaster(), 0);
}

TEST_F(BrainMasterLadder, BalanceCoveringSeveralTargetsPaysThemOneByOne) {
    // The balance pays 2, then 5, then 10, leaving 20 - 17 = 3 words towards the fourth box.
    Prefs::TotalWordsBrainMaster(20);  // 2 + 5 + 10, three left over
    int coins = CurrencyController::GetBalance(), bees = CurrencyController::GetBee();
    auto* d = Open();
    Seconds(20);
    EXPECT_EQ(Prefs::CurrentStepBrainMaster(), 3);
    EXPECT_EQ(Prefs::TotalWordsBrainMaster(), 3);
    EXPECT_EQ(CurrencyController::GetBalance(), coins + 10);
    EXPECT_EQ(CurrencyController::GetBee(), bees + 1);
    EXPECT_GT(Prefs::TimeBrainX2(), 0);  // box 3 opened a 5-minute window
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(d->tickIcons[size_t(i)]->activeSelf()) << i;
        EXPECT_FALSE(d->boxesContent[size_t(i)]->activeSelf()) << i;
    }
    // The fourth target is 15, so with 3 words left over the message asks for 12.
    EXPECT_NE(d->message->text.find(">12<"), std::string::npos) << d->message->text;
    EXPECT_TRUE(d->closeButton->interactable);
}

TEST_F(BrainMasterLadder, LastBoxPaysThreeRewardsInOneTapThenAllDone) {
    // Step 9 is the tenth box, and 95 words are exactly its target, so the claim takes the step to
    // 10, which means the ladder is finished.
    Prefs::CurrentStepBrainMaster(9);
    Prefs::TotalWordsBrainMaster(95);
    int coins = CurrencyController::GetBalance(), hints = Prefs::numHint(), powUps = Prefs::numPowUp();
    auto* d = Open();
    Seconds(10);
    EXPECT_EQ(CurrencyController::GetBalance(), coins + 100);
    EXPECT_EQ(Prefs::numHint(), hints + 1);
    EXPECT_EQ(Prefs::numPowUp(), powUps + 1);
    EXPECT_EQ(Prefs::CurrentStepBrainMaster(), 10);
    EXPECT_EQ(d->message->text, BrainMasterDialog::ALL_DONE);
}

TEST_F(BrainMasterLadder, TapOnAnotherOrUnfilledBoxOnlyUnlocksClose) {
    Prefs::TotalWordsBrainMaster(1);
    auto* d = Open();
    int coins = CurrencyController::GetBalance();
    // The button is locked by hand before each tap, so the check passes only if Claim itself
    // unlocks it.
    d->closeButton->interactable = false;
    // Box 1 is refused because the current step is 0.
    d->Claim(1, 1, true);
    EXPECT_TRUE(d->closeButton->interactable);
    d->closeButton->interactable = false;
    // One word of two fills the box halfway, so it is refused although it is the current one.
    d->Claim(0, 0, true);  // current box, not full
    EXPECT_TRUE(d->closeButton->interactable);
    EXPECT_EQ(Prefs::CurrentStepBrainMaster(), 0);
    EXPECT_EQ(CurrencyController::GetBalance(), coins);
}

TEST_F(BrainMasterLadder, DoubleRewardMinutesExtendARunningWindowOrStartFromNow) {
    // A claim moves the step on and spends the words, so both are put back each time: box index 2
    // with its target of 10. The fill is forced to 1 because Claim refuses a box that is not full.
    auto claimMinutes = [&](BrainMasterDialog* d) {
        Prefs::CurrentStepBrainMaster(2);
        Prefs::TotalWordsBrainMaster(10);
        d->progressBoxes[2]->fillAmount = 1;
        d->Claim(2, 2, true);
    };
    auto* d = Open();
    eng::DateTime now = eng::Clock::Now();
    claimMinutes(d);
    EXPECT_NEAR((eng::DateTime::FromTicks(Prefs::TimeBrainX2()) - now).TotalMinutes(), 5, 0.1);
    // The window is still open, so the second claim adds to its end: 5 + 5 = 10 minutes from the
    // first reading of the clock. The tolerance of 0.1 minute covers the time that passes in
    // between.
    claimMinutes(d);
    EXPECT_NEAR((eng::DateTime::FromTicks(Prefs::TimeBrainX2()) - now).TotalMinutes(), 10, 0.1);
    Prefs::TimeBrainX2(0);  // window over
    claimMinutes(d);
    EXPECT_NEAR((eng::DateTime::FromTicks(Prefs::TimeBrainX2()) - eng::Clock::Now()).TotalMinutes(), 5, 0.1);
}

class BrainMasterBtn : public SpinFixture {
protected:
    BrainMasterButton* Make(int levelNumber) {
        // The stored level counts from 0 while levelNumber counts from 1. It is set before the
        // button exists, so that the button never sees an older level.
        config->SetLevelMaxReached(levelNumber - 1);
        eng::Node* n = eng::Node::Create("BrainMasterButton");
        auto* b = n->AddComponent<BrainMasterButton>();
        b->slider = eng::HandleOf(eng::Node::Create("Slider", n)->AddComponent<eng::Image>());
        b->pointRotate = eng::Handle<eng::Node>(eng::Node::Create("Point", n));
        b->timeText = eng::HandleOf(eng::Node::Create("Time", n)->AddComponent<eng::Text>());
        // The count text gets a parent of its own because the button shows and hides that parent;
        // placed directly under the button, it would hide the whole button.
        eng::Node* badge = eng::Node::Create("Badge", n);
        b->notiText = eng::HandleOf(eng::Node::Create("Noti", badge)->AddComponent<eng::Text>());
        b->claimLabel = eng::Handle<eng::Node>(eng::Node::Create("Claim", n));
        b->effectSliderFull = eng::Handle<eng::Node>(eng::Node::Create("Full", n));
        Frames(1);
        return b;
    }
};

TEST_F(BrainMasterBtn, HiddenBelowLevelTwentyOneFilledAboveIt) {
    Prefs::TotalWordsBrainMaster(1);
    auto* low = Make(20);
    low->InitStart();
    EXPECT_FALSE(low->node()->activeSelf());

    auto* b = Make(21);
    b->InitStart();
    EXPECT_TRUE(b->node()->activeSelf());
    // One word of two is 0.5, and the ring uses 0.815 of the circle: the fill is 0.4075 and the
    // pointer turns by -146.7 degrees.
    EXPECT_FLOAT_EQ(b->slider->fillAmount, 0.5f * 0.815f);
    EXPECT_FLOAT_EQ(b->pointRotate->localRotation, -360.f * 0.5f * 0.815f);
    EXPECT_FALSE(b->notiText->node()->parent()->activeSelf());  // nothing claimable
    EXPECT_FALSE(b->isFull);

    // Seven words cover the targets 2 and 5, so two boxes are claimable.
    Prefs::TotalWordsBrainMaster(7);
    b->InitStart();
    EXPECT_EQ(b->notiText->text, "2");
    EXPECT_TRUE(b->notiText->node()->parent()->activeSelf());
    EXPECT_TRUE(b->isFull);
    EXPECT_TRUE(b->claimLabel->activeSelf());
}

}  // namespace
