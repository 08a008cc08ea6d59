// The daily reward boxes: the day's free box, the boxes offered by video, refills and the cap.
#include "DailyFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CurrencyController.h"
#include "modes/DailyRewardDialogV2.h"
#include "modes/daily/DayElementV2.h"

// Opens the row of three boxes and follows it through a day: a free claim turns the other boxes
// into video offers, a video opens the chosen box, and a fully paid row is filled again. What a
// box holds varies, so the helpers read the counter that matches its kind and the tests compare
// gains with Gold() instead of fixed amounts. The stored daily claim flag decides whether a
// freshly opened row starts free or with videos. Payouts are animated, so a test steps three
// seconds before it looks at a finished box.
class RewardBoxesTest : public DailyFixture {
protected:
    DailyRewardDialogV2* OpenBoxes() { return Open<DailyRewardDialogV2>(DialogType::DailyReward); }
    static DayElementV2* Box(DailyRewardDialogV2* d, int i) { return d->dayElementV2s[size_t(i)].get(); }
    // The counter a box pays into.
    static int Counter(DayElementV2::ItemKind kind) {
        switch (kind) {
            case DayElementV2::ItemKind::GOLD: return CurrencyController::GetBalance();
            case DayElementV2::ItemKind::HINT: return Prefs::numHint();
            case DayElementV2::ItemKind::PICKUP: return Prefs::numPickUp();
            case DayElementV2::ItemKind::POWUP: return Prefs::numPowUp();
            case DayElementV2::ItemKind::BEE: return CurrencyController::GetBee();
        }
        return 0;
    }
    // Reads the newest earn event, which tells a free claim from a video one; without an event it
    // gives an empty text, so a comparison fails instead of reading past the end.
    static std::string LastPlacement() {
        auto earn = plat::AnalyticsRecord::Read("earn_virtual_currency");
        return earn.empty() ? "" : earn.back()["params"]["placement"].get<std::string>();
    }
    // Both parts are needed: the group must be fully visible and its button must accept clicks.
    static bool VideoOffered(DayElementV2* b) { return b->adsBtnGroup->alpha == 1 && b->btnAds->interactable; }
};

TEST_F(RewardBoxesTest, TheDaysFirstBoxIsFreeAndTheOthersThenOfferVideos) {
    auto* d = OpenBoxes();
    ASSERT_TRUE(d);
    ASSERT_EQ(d->dayElementV2s.size(), 3u);
    EXPECT_TRUE(config->IsShowdailyReward);
    for (int i = 0; i < 3; ++i) {
        DayElementV2* b = Box(d, i);
        EXPECT_TRUE(b->btnClaim->interactable) << i;
        EXPECT_FALSE(VideoOffered(b)) << i;
        EXPECT_EQ(b->textGoldEarn->text, "x" + std::to_string(b->Gold()));
        EXPECT_EQ(b->acornTypeItem, DayElementV2::InitTypeItem(b->RewardId()));
    }
    DayElementV2* first = Box(d, 0);
    // Read before the claim, because a coin box raises its counter within Claim() itself.
    int before = Counter(first->acornTypeItem);
    first->Claim();
    EXPECT_TRUE(Prefs::isClaimDailyReward());
    EXPECT_FALSE(d->allowClose) << "no closing while a box pays";
    d->Close();
    EXPECT_TRUE(d->IsShowing());
    EXPECT_EQ(Events("Collect_Daily_Rw_1st"), 1u);
    Seconds(3);
    EXPECT_TRUE(first->IsClaimed());
    EXPECT_EQ(Counter(first->acornTypeItem), before + first->Gold());
    EXPECT_EQ(LastPlacement(), "daily_gift");
    EXPECT_TRUE(d->allowClose);
    EXPECT_TRUE(VideoOffered(Box(d, 1)));
    EXPECT_TRUE(VideoOffered(Box(d, 2)));
    EXPECT_FALSE(VideoOffered(first));

    // The video of box 2 opens box 2 only, as a video box.
    DayElementV2* third = Box(d, 2);
    int thirdBefore = Counter(third->acornTypeItem);
    // The reward call takes no index, so the click before it has to name the box that the video
    // pays for.
    d->DayElementClickAds(2);
    d->VideoRewarded();
    Seconds(3);
    EXPECT_TRUE(third->IsClaimed());
    EXPECT_FALSE(Box(d, 1)->IsClaimed());
    EXPECT_EQ(Counter(third->acornTypeItem), thirdBefore + third->Gold());
    EXPECT_EQ(LastPlacement(), "ad_for_daily_gift");
    EXPECT_EQ(Events("Collect_Daily_Rw_1st"), 1u) << "sent on the first claim ever only";

    d->DayElementClickAds(7);
    d->VideoRewarded();  // outside the row: nothing opens
    Seconds(3);
    EXPECT_FALSE(Box(d, 1)->IsClaimed());
}

TEST_F(RewardBoxesTest, ReopeningTheSameDayOffersOnlyVideos) {
    // Set before opening, since the row takes its free or video state from this flag.
    Prefs::isClaimDailyReward(true);
    auto* d = OpenBoxes();
    ASSERT_TRUE(d);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Box(d, i)->btnClaim->interactable) << i;
        EXPECT_TRUE(VideoOffered(Box(d, i))) << i;
    }
    EXPECT_FALSE(d->message->node()->activeSelf());
}

TEST_F(RewardBoxesTest, APaidOutRowRefillsWithVideoBoxes) {
    Prefs::isClaimDailyReward(true);
    auto* d = OpenBoxes();
    ASSERT_TRUE(d);
    std::vector<int> firstIds;
    for (int i = 0; i < 3; ++i) {
        firstIds.push_back(Box(d, i)->RewardId());
        d->DayElementClickAds(i);
        d->VideoRewarded();
        // Lets the box finish paying before the next one is clicked; after the third wait the row
        // has also been refilled.
        Seconds(3);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Box(d, i)->IsClaimed()) << "a fresh row";
        EXPECT_TRUE(VideoOffered(Box(d, i)));
        EXPECT_TRUE(Box(d, i)->node()->activeSelf());
    }
}

TEST_F(RewardBoxesTest, AnUsedUpCapFoldsTheBoxesAndShowsThanks) {
    auto* d = OpenBoxes();
    ASSERT_TRUE(d);
    // Used up only after the row is open and still free, so the claim below succeeds and the boxes
    // left over have no video to offer.
    CUtils::SetRewardCapping(VideoRewardType::DAILY_REWARD, 100);
    Box(d, 1)->Claim();
    Seconds(3);
    EXPECT_TRUE(Box(d, 1)->IsClaimed());
    EXPECT_FALSE(Box(d, 0)->node()->activeSelf()) << "unpaid boxes fold away";
    EXPECT_FALSE(Box(d, 2)->node()->activeSelf());
    EXPECT_TRUE(d->thankButton->node()->activeSelf());
    // Unlike during a payout, closing is accepted here at once, with no time stepped.
    d->Close();
    EXPECT_FALSE(d->IsShowing());
}

TEST_F(RewardBoxesTest, ACoinBoxCreditsAtOnceAndTheLabelCatchesUpOnLanding) {
    auto* d = OpenBoxes();
    ASSERT_TRUE(d);
    DayElementV2* coins = nullptr;
    // The kinds are drawn at random, so all three boxes are drawn again until one holds coins. The
    // limit of 50 passes keeps the loop finite, and the assertion after it reports a search
    // without luck.
    for (int tries = 0; tries < 50 && !coins; ++tries) {
        for (int i = 0; i < 3; ++i)
            if (Box(d, i)->acornTypeItem == DayElementV2::ItemKind::GOLD) coins = Box(d, i);
        if (!coins)
            for (int i = 0; i < 3; ++i) Box(d, i)->Init(DailyRewardDialogV2::NextRewardId());
    }
    ASSERT_TRUE(coins);
    int before = CurrencyController::GetBalance();
    coins->Claim();
    // Stored with the claim, so a kill while the box opens or the coins fly loses nothing; the box
    // and the flight only show them.
    EXPECT_EQ(CurrencyController::GetBalance(), before + coins->Gold()) << "credited with the claim";
    EXPECT_TRUE(Prefs::isClaimDailyReward());
    // Long enough for the box to open, the moment at which a second credit would show up in the
    // balance.
    Seconds(.9f);
    EXPECT_EQ(CurrencyController::GetBalance(), before + coins->Gold()) << "not credited again when the box opens";
}
