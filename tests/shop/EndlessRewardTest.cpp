/*
 * Checks the endless-reward overlay from layout to payout. The fixture opens it through the dialog
 * controller with parallel lists of kinds and amounts, then the tests read its tiles, claim, and
 * compare balances with those taken just before. Stepping time lets the overlay open and, after a
 * claim, lets the coins fly and the close callback run.
 */
#include <gtest/gtest.h>

#include "foundation/CurrencyController.h"
#include "foundation/Prefs.h"
#include "shop/AnimEndless.h"
#include "ShopSceneFixture.h"

namespace {

class EndlessRewardTest : public ShopSceneFixture {
protected:
    AnimEndless* Overlay(std::vector<TypeReward> kinds, std::vector<int> amounts) {
        // The built node is only the template handed to MonoUtils. The overlay under test is the
        // one found below the layer afterwards, so assertions must use the returned pointer.
        eng::Node* templ = ShopViews::BuildAnimEndless(utils->node());
        utils->animEndless = templ->handle();
        eng::Node* layer = eng::Node::Create("Layer");
        DialogControllerNew::instance->OpenEndlessReward(layer, std::move(kinds), std::move(amounts), [this] { ++closed; });
        StepSeconds(0.2f);
        return layer->GetComponentInChildren<AnimEndless>();
    }
    static eng::Node* Gift(AnimEndless* o, int slot) { return o->lstGifts[size_t(slot)].get(); }
    int closed = 0;
};

TEST_F(EndlessRewardTest, RewardsFillRowsTwoAtATimeAndAreAllPaidByOneClaim) {
    AnimEndless* overlay = Overlay({TypeReward::GOLD, TypeReward::HINT_ACORN, TypeReward::BEE}, {40, 2, 3});
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->content->activeSelf());
    // Three rewards at two per row give 2 + 1: GOLD and HINT_ACORN share row 0, BEE sits alone in
    // row 1, and row 2 stays hidden.
    EXPECT_EQ(Gift(overlay, 1)->parent(), overlay->lstParents[0].get());
    EXPECT_EQ(Gift(overlay, 0)->parent(), overlay->lstParents[0].get());
    EXPECT_EQ(Gift(overlay, 4)->parent(), overlay->lstParents[1].get());
    EXPECT_FALSE(overlay->lstParents[2]->activeSelf());
    EXPECT_FLOAT_EQ(Gift(overlay, 4)->localScale.x, 1.3f);
    EXPECT_EQ(Text(overlay->lstTxtGoldReward[4]), "3");

    int coins = CurrencyController::GetBalance(), hints = Prefs::numHint(), bees = CurrencyController::GetBee();
    overlay->btnClaim->onClick.Raise();
    // Hints must rise by 2, not 4, so the second call has to pay nothing.
    overlay->Claim();  // a second tap
    EXPECT_EQ(Prefs::numHint(), hints + 2) << "an acorn hint is paid as a plain hint";
    EXPECT_EQ(CurrencyController::GetBee(), bees + 3);
    EXPECT_EQ(CurrencyController::GetBalance(), coins + 40) << "paid before the coins fly";
    StepSeconds(2.f);
    EXPECT_EQ(CurrencyController::GetBalance(), coins + 40);
    EXPECT_EQ(closed, 1);
}

TEST_F(EndlessRewardTest, ARepeatedKindSharesItsPictureAndIsPaidTwice) {
    AnimEndless* overlay = Overlay({TypeReward::PICK_UP, TypeReward::GOLD, TypeReward::PICK_UP_ACORN}, {1, 10, 4});
    ASSERT_NE(overlay, nullptr);
    // Both pick-up kinds use tile 2. The later entry wins the display, so the tile ends in row 1
    // showing 4, while the claim still pays 1 + 4 = 5.
    EXPECT_EQ(Gift(overlay, 2)->parent(), overlay->lstParents[1].get());
    EXPECT_EQ(Text(overlay->lstTxtGoldReward[2]), "4");
    int pickUps = Prefs::numPickUp();
    overlay->Claim();
    EXPECT_EQ(Prefs::numPickUp(), pickUps + 5);
}

}  // namespace
