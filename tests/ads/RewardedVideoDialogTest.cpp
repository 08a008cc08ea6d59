/*
 * Checks the dialog that presents a rewarded video's prize and credits it when claimed. The reward
 * type is put into the game config before the dialog is built, since the dialog takes its text,
 * icons and amount from there. End-level rewards come from a static chooser hook, which tests
 * install before building the dialog and tear-down resets. Each test then claims, waits briefly
 * and compares the balance with the one read beforehand.
 */
#include "tests/ads/AdsFixture.h"

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CurrencyController.h"
#include "foundation/Prefs.h"
#include "online/RewardedVideoDialog.h"

namespace {

class ClaimDialog : public AdsFixture {
protected:
    RewardedVideoDialog* Make(VideoRewardType type) {
        config->videoRewardType = type;
        eng::Node* n = eng::Node::Create("RewardedVideo");
        // The dialog fills in its labels when it becomes active, so the node is kept inactive
        // until the text, button and icon lists are assigned.
        n->SetActive(false);
        auto* d = n->AddComponent<RewardedVideoDialog>();
        d->message = eng::HandleOf(eng::Node::Create("Message", n)->AddComponent<eng::Text>());
        d->message->text = "You got {0} coins";
        d->goldText = eng::HandleOf(eng::Node::Create("Gold", n)->AddComponent<eng::Text>());
        d->buttonClaim = eng::HandleOf(eng::Node::Create("Claim", n)->AddComponent<eng::Button>());
        for (int i = 0; i < 5; ++i) {
            d->icon_bigs.push_back(eng::Handle<eng::Node>(eng::Node::Create("Big", n)));
            d->icon_smalls.push_back(eng::Handle<eng::Node>(eng::Node::Create("Small", n)));
            // All icons start dark, so one found active later was switched on by the dialog.
            d->icon_bigs.back()->SetActive(false);
            d->icon_smalls.back()->SetActive(false);
        }
        n->SetActive(true);
        Frames(1);
        return d;
    }
    void TearDown() override {
        RewardedVideoDialog::endLevelReward = nullptr;
        AdsFixture::TearDown();
    }
};

TEST_F(ClaimDialog, DoubledShopVideoShowsAndCreditsTwiceTheShopGoldOnce) {
    int before = CurrencyController::GetBalance();
    auto* d = Make(VideoRewardType::WATCH_VIDEO_X2);
    // The shop video pays 25 coins, so the doubled type shows 50, and the same number replaces {0}
    // in the message.
    EXPECT_EQ(d->goldText->text, "50");
    EXPECT_EQ(d->message->text, "You got 50 coins");
    d->Claim();
    // The button is locked at once while the coins arrive later, which keeps a second tap from
    // claiming again during the wait.
    EXPECT_FALSE(d->buttonClaim->interactable);
    Seconds(0.6f);
    EXPECT_EQ(CurrencyController::GetBalance(), before + 50);
    EXPECT_TRUE(d->_close);
    d->Close();  // a second close does nothing
}

TEST_F(ClaimDialog, EndLevelGiftIsLabelledAndStored) {
    RewardedVideoDialog::endLevelReward = [] {
        return RewardedVideoDialog::EndLevelReward{false, RewardValueType::HINT, "Hint", 2};
    };
    int hints = Prefs::numHint();
    auto* d = Make(VideoRewardType::END_LEVEL);
    // Here the coin template is not used; the sentence is built from the chooser's amount and
    // label.
    EXPECT_EQ(d->message->text, "You received 2 Hint");
    // A hint lights the icon at index 1.
    EXPECT_TRUE(d->icon_bigs[1]->activeSelf());
    EXPECT_FALSE(d->icon_bigs[0]->activeSelf());
    d->Claim();
    Seconds(0.6f);
    EXPECT_EQ(Prefs::numHint(), hints + 2);
}

TEST_F(ClaimDialog, EndLevelBeeBeatsTheChoosersGift) {
    RewardedVideoDialog::endLevelReward = [] {
        // Both a bee and a spin are offered on purpose: the true flag must win, giving 3 bees and
        // the icon at index 4, with the spin's label and amount ignored.
        return RewardedVideoDialog::EndLevelReward{true, RewardValueType::SPIN, "Spin", 1};
    };
    int bees = CurrencyController::GetBee();
    auto* d = Make(VideoRewardType::END_LEVEL);
    EXPECT_EQ(d->message->text, "You received 3 Bee");
    EXPECT_TRUE(d->icon_bigs[4]->activeSelf());
    d->Claim();
    Seconds(0.6f);
    EXPECT_EQ(CurrencyController::GetBee(), bees + 3);
}

}  // namespace
