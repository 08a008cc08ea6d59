/*
 * Tests the bonus gift from the draw to the closing of its dialog. The bag and the table of
 * amounts are checked through static functions; the dialog is then built by hand, opened with
 * OpenRewardClaim and stepped until the gift has settled. The shared daily cap decides whether the
 * button offers another video or only thanks, and the back key must wait until nothing is under
 * way.
 */
#include "tests/ads/AdsFixture.h"

#include <map>

#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CurrencyController.h"
#include "foundation/Prefs.h"
#include "online/BonusGiftDialog.h"
#include "online/RewardedButton.h"

namespace {

// The counts add up to 100, one full bag, so they are exact although the order is random. The bag
// is static and must be reset first, or draws from elsewhere would shift them. The 101st draw can
// only come from a new bag, and its id just has to be in range.
TEST(GiftBag, HundredDrawsHoldTheTableThenTheBagIsRebuilt) {
    BonusGiftDialog::ResetGiftBag();
    std::map<int, int> counts;
    for (int i = 0; i < 100; ++i) ++counts[BonusGiftDialog::GetRandomItemReward()];
    EXPECT_EQ(counts, (std::map<int, int>{{0, 10}, {1, 20}, {2, 20}, {3, 20}, {4, 9}, {5, 8}, {6, 9}, {7, 4}}));
    int next = BonusGiftDialog::GetRandomItemReward();
    EXPECT_GE(next, 0);
    EXPECT_LE(next, 7);
}

TEST(GiftBag, IdsMapToAmountsAndKinds) {
    const std::tuple<int, int, ItemFly> cases[] = {
        {0, 40, ItemFly::COIN}, {2, 80, ItemFly::COIN},       {3, 1, ItemFly::HINT}, {4, 1, ItemFly::PICKUP},
        {5, 1, ItemFly::MAGIC_WAND}, {6, 2, ItemFly::BEE}, {7, 4, ItemFly::BEE},
    };
    for (auto [id, amount, kind] : cases) {
        std::string text;
        int a = 0;
        // ROCKET and 0 are results no case expects, so an output left unset is noticed.
        ItemFly k = ItemFly::ROCKET;
        BonusGiftDialog::ChangeItemToTextAndValue(id, text, a, k);
        EXPECT_EQ(a, amount) << id;
        EXPECT_EQ(k, kind) << id;
        EXPECT_EQ(text, "x" + std::to_string(amount));
    }
}

class BonusGift : public AdsFixture {
protected:
    // Builds the dialog inactive and activates it once its handles are wired. The rewatch button
    // carries its own RewardedButton, whose presence later tells whether another video is on
    // offer.
    BonusGiftDialog* Make() {
        eng::Node* n = eng::Node::Create("BonusGift");
        n->SetActive(false);
        auto* d = n->AddComponent<BonusGiftDialog>();
        d->content = eng::Handle<eng::Node>(eng::Node::Create("Box", n));
        eng::Node* claim = eng::Node::Create("Claim", n);
        eng::Node::Create("Panel", claim);
        d->rewardClaim = eng::Handle<eng::Node>(claim);
        d->closeRewardClaim = eng::HandleOf(eng::Node::Create("CloseClaim", claim)->AddComponent<eng::Button>());
        d->textReward = eng::HandleOf(eng::Node::Create("Reward", claim)->AddComponent<eng::Text>());
        eng::Node* rewatch = eng::Node::Create("ReWatch", claim);
        d->reWatchButton = eng::HandleOf(rewatch->AddComponent<eng::Button>());
        rewatch->AddComponent<RewardedButton>()->videoRewardType = VideoRewardType::BONUS_GIFT;
        eng::Node::Create("Label", rewatch)->AddComponent<eng::Text>()->text = "WATCH AGAIN";
        d->videoIcon = eng::Handle<eng::Node>(eng::Node::Create("VideoIcon", rewatch));
        d->openGift = 0.5f;
        d->isShowing = true;  // as shown by the dialog manager
        n->SetActive(true);
        Frames(1);
        return d;
    }
};

TEST_F(BonusGift, VideoThatFillsTheSharedCapTurnsReWatchIntoThanksWhichCloses) {
    BonusGiftDialog::ResetGiftBag();
    // 100 fills the shared cap before the dialog opens, so no further video may be offered.
    CUtils::SetRewardCapping(VideoRewardType::BONUS_GIFT, 100);
    auto* d = Make();
    int coins = CurrencyController::GetBalance(), hints = Prefs::numHint(), bees = CurrencyController::GetBee();
    d->OpenRewardClaim();
    Seconds(2.f);
    ASSERT_GE(d->lastGiftId, 0);
    EXPECT_TRUE(d->rewardClaim->activeSelf());
    EXPECT_FALSE(d->content->activeSelf());
    // The gift is drawn at random, so the test accepts growth in any of the stocks a gift can add
    // to.
    EXPECT_TRUE(CurrencyController::GetBalance() > coins || Prefs::numHint() > hints ||
                CurrencyController::GetBee() > bees || Prefs::numPickUp() > 0 || Prefs::numPowUp() > 0);
    auto* rewatch = d->reWatchButton.get();
    EXPECT_TRUE(rewatch->interactable);
    Frames(1);
    EXPECT_EQ(rewatch->node()->GetComponent<RewardedButton>(), nullptr);
    EXPECT_EQ(rewatch->node()->GetComponentInChildren<eng::Text>(true)->text, "THANKS!");
    EXPECT_FALSE(d->videoIcon->activeSelf());
    // The click destroys the dialog; a handle turns empty then, whereas the plain pointer would
    // dangle.
    eng::Handle<BonusGiftDialog> h(d);
    rewatch->onClick.Raise();
    Seconds(2.f);
    EXPECT_FALSE(h);
}

// The back key leaves the box and a settled claim, but never a video on its way or a gift flying.
TEST_F(BonusGift, BackKeyWaitsForTheVideoAndTheGift) {
    auto* d = Make();
    eng::Handle<BonusGiftDialog> h(d);
    auto back = [this] {
        eng::Input::InjectKey("escape");
        Frames(2);
    };
    // Only the flag is set, with no ad started, since it is what the dialog goes by to know that a
    // video is running.
    ads->resumeFromAds = true;  // the video is on the screen
    back();
    ASSERT_TRUE(h);
    ads->resumeFromAds = false;
    d->OpenRewardClaim();
    Frames(2);
    back();  // the box is giving way to the gift
    ASSERT_TRUE(h);
    // Long enough for the gift to land. The dialog must still be there, which proves that the
    // earlier key press was dropped and not merely delayed.
    Seconds(5.f);
    ASSERT_TRUE(h);
    ASSERT_TRUE(d->closeRewardClaim->interactable);
    back();
    Seconds(1.f);
    EXPECT_FALSE(h);
}

// The counterpart of the full cap: no count is set, so the RewardedButton and its label have to
// survive the claim.
TEST_F(BonusGift, WithTheCapStillOpenTheVideoMayBeWatchedAgain) {
    auto* d = Make();
    d->OpenRewardClaim();
    Seconds(2.f);
    EXPECT_NE(d->reWatchButton->node()->GetComponent<RewardedButton>(), nullptr);
    EXPECT_EQ(d->reWatchButton->node()->GetComponentInChildren<eng::Text>(true)->text, "WATCH AGAIN");
}

}  // namespace
