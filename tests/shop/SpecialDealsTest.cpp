/*
 * Checks the strip of daily deals in the shop: a free-coins tile, a deal paid in coins and a deal
 * paid through the store. The date is hashed to a day index, and the index modulo the length of a
 * list picks the day's offer. What has been collected or bought is kept in preferences, which the
 * tiles read to show their price, video or done state. When the simulated clock passes midnight,
 * the open strip clears those records and picks again.
 */
#include <gtest/gtest.h>

#include <climits>

#include "foundation/CUtilsPrefs.h"
#include "foundation/CurrencyController.h"
#include "foundation/Prefs.h"
#include "shop/ShopDialog.h"
#include "shop/SpecialDealItem.h"
#include "ShopSceneFixture.h"

namespace {

// The date is written as year-month-day, hashed with MD5, turned into a signed 32-bit number and
// reduced to its last three digits without the sign: -1647576352 gives 352. The time of day takes
// no part, so 9:30 and 23:59:59 agree.
TEST(DealDayIndex, FollowsTheDateAlone) {
    EXPECT_EQ(SpecialDealShop::GetMD5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(SpecialDealShop::StringHash(SpecialDealShop::GetMD5Hash("2025-11-28")), -1647576352);
    EXPECT_EQ(SpecialDealShop::GenerateRandomNumberBasedOnDate(eng::DateTime(2025, 11, 28, 9, 30, 0)), 352);
    EXPECT_EQ(SpecialDealShop::GenerateRandomNumberBasedOnDate(eng::DateTime(2025, 11, 28, 23, 59, 59)), 352);
    // The smallest int has no positive counterpart in 32 bits. Its last digits, 648 from
    // -2147483648, must still come out positive.
    EXPECT_EQ(SpecialDealShop::IndexOfHash(INT_MIN), 648);
    EXPECT_EQ(SpecialDealShop::IndexOfHash(-1647576352), 352);
}

class SpecialDealsTest : public ShopSceneFixture {
protected:
    // Null when the shop did not open or holds no strip, which the tests assert before going on.
    SpecialDealShop* OpenStrip() {
        auto* shop = dynamic_cast<ShopDialog*>(Open(DialogType::Shop));
        return shop ? shop->node()->GetComponentInChildren<SpecialDealShop>() : nullptr;
    }
    // Raises the click event directly, without pointer hit testing, so a tile can be tapped in
    // whatever state it is.
    static void Tap(SpecialDealItem* tile) { tile->button->onClick.Raise(); }
};

TEST_F(SpecialDealsTest, FreeCoinsTilePaysOnceFreeThenThreeVideosThenIsDone) {
    SpecialDealShop* strip = OpenStrip();
    ASSERT_NE(strip, nullptr);
    SpecialDealItem* tile = strip->adsReward.get();
    EXPECT_EQ(Text(tile->amount), "x25");
    int before = CurrencyController::GetBalance();
    Tap(tile);
    EXPECT_EQ(CurrencyController::GetBalance(), before + 25) << "paid before the coins fly";
    StepSeconds(3.f);
    // The same total after the animation shows that the landing coins don't pay a second time.
    EXPECT_EQ(CurrencyController::GetBalance(), before + 25);
    EXPECT_EQ(CUtils::NumCollectAdsDeal(), 1);
    EXPECT_EQ(Text(tile->amount), "x50");
    EXPECT_TRUE(tile->watchAdButton->activeSelf());
    Tap(tile);  // the tile's video starts, paid to the tile
    EXPECT_EQ(ConfigController::instance->videoRewardType, VideoRewardType::SPECIAL_DEAL);
    EXPECT_EQ(ConfigController::instance->specialDealItem.get(), tile);
    EXPECT_EQ(ConfigController::instance->specialDealNumItem, 50);

    // Four collections are the day's limit, one free and three by video. Init then redraws the
    // tile from the stored count.
    CUtils::NumCollectAdsDeal(4);
    tile->Init(-1);
    EXPECT_TRUE(tile->doneMark->activeSelf());
    EXPECT_FALSE(tile->buyButton->activeSelf());
    EXPECT_FALSE(tile->button->interactable);
    // The video started above left the tile in this handle. It is emptied so that a filled handle
    // after the next tap could come only from that tap.
    ConfigController::instance->specialDealItem.reset();
    Tap(tile);
    EXPECT_FALSE(ConfigController::instance->specialDealItem) << "a fifth payment is impossible";
}

TEST_F(SpecialDealsTest, CoinDealSellsForExactlyTheBalanceAndOnlyOnce) {
    SpecialDealShop* strip = OpenStrip();
    ASSERT_NE(strip, nullptr);
    SpecialDealItem* tile = strip->dealCoin.get();
    const DealCoinItems* row = strip->GetDealCoinItem(tile->itemId);
    ASSERT_NE(row, nullptr);
    // The index wraps around the list, so a list of 5 rows with index 352 would sell row 2.
    EXPECT_EQ(tile->itemId, strip->todayIndex % int(strip->dealCoinItemsList.size()));

    // One coin short is the closest failing balance. The tap must leave the balance, the purchase
    // record and the button untouched.
    CurrencyController::SetBalance(row->price - 1);
    Tap(tile);
    EXPECT_EQ(CurrencyController::GetBalance(), row->price - 1);
    EXPECT_FALSE(CUtils::IsBuyCoinDeal());
    EXPECT_TRUE(tile->button->interactable) << "short of coins the tile stays buyable";

    // The row for the day decides which stock grows, so the counter is chosen from its type and
    // the test holds for whichever deal comes up.
    auto count = [&] {
        switch (row->itemType) {
            case VirtualCurrencyNameType::HINT: return Prefs::numHint();
            case VirtualCurrencyNameType::PICK_UP: return Prefs::numPickUp();
            default: return Prefs::numPowUp();
        }
    };
    int items = count();
    // Exactly the price must be enough and leave 0, which pins the comparison to "at least" and
    // not "more than".
    CurrencyController::SetBalance(row->price);
    Tap(tile);
    EXPECT_EQ(CurrencyController::GetBalance(), 0);
    EXPECT_EQ(count(), items + row->amount);
    EXPECT_TRUE(CUtils::IsBuyCoinDeal()) << "stored at the tap";
    StepSeconds(3.f);
    EXPECT_TRUE(tile->doneMark->activeSelf());
    Tap(tile);
    EXPECT_EQ(count(), items + row->amount);
}

TEST_F(SpecialDealsTest, StoreDealShowsOnlyItsOwnButtonAndWaitsForTheBee) {
    SpecialDealShop* strip = OpenStrip();
    ASSERT_NE(strip, nullptr);
    for (int level : {10, 60}) {
        ConfigController::instance->levelMaxReached = level;  // the bee shows from above level 37
        // The level is read when the day's deals are chosen, so the strip has to be reset after
        // changing it.
        strip->ResetNewDay();
        // Up to level 37 the last two offers are left out of the choice. With 8 offers and index
        // 352, level 10 would give 352 % 6 = 4 and level 60 would give 352 % 8 = 0.
        int n = int(strip->iapDealItems.size()) - (level > 37 ? 0 : 2);
        SpecialDealItem* tile = strip->dealIAP.get();
        EXPECT_EQ(tile->itemId, strip->todayIndex % n) << level;
        for (size_t i = 0; i < tile->iapButtons.size(); ++i)
            EXPECT_EQ(tile->iapButtons[i]->activeSelf(), int(i) == tile->itemId) << i;
    }
    SpecialDealItem* tile = strip->dealIAP.get();
    // The purchase is recorded before the event is raised, because the tile learns from the record
    // that it is done.
    CUtils::IsBuyIAPDeal(true);
    Purchaser::OnDailyDealPurchase.Raise();
    EXPECT_TRUE(tile->doneMark->activeSelf());
    for (auto& b : tile->iapButtons) EXPECT_FALSE(b->activeSelf());
}

TEST_F(SpecialDealsTest, CrossingMidnightWithTheShopOpenResetsTheDay) {
    eng::Node::Destroy(DialogControllerNew::instance);  // its own new-day handling is not under test
    // Lets a frame pass after the destroy request, so the other controller is gone before the
    // clock is moved.
    Step();
    // Three seconds before midnight: opening uses about 0.6 s and stays on the 10th, and the 3 s
    // stepped later cross into the 11th.
    eng::Clock::Set(eng::DateTime(2026, 3, 10, 23, 59, 57));
    SpecialDealShop* strip = OpenStrip();
    ASSERT_NE(strip, nullptr);
    CUtils::NumCollectAdsDeal(3);
    CUtils::IsBuyCoinDeal(true);
    int before = strip->todayIndex;
    StepSeconds(3.f);
    EXPECT_EQ(CUtils::NumCollectAdsDeal(), 0);
    EXPECT_FALSE(CUtils::IsBuyCoinDeal());
    EXPECT_FALSE(CUtils::NeedResetDailyDeal());
    EXPECT_EQ(strip->todayIndex, SpecialDealShop::GenerateRandomNumberBasedOnDate(eng::DateTime(2026, 3, 11, 0, 0, 0)));
    // The two dates used here hash to different indexes, so an index left unchanged would be
    // noticed.
    EXPECT_NE(strip->todayIndex, before);
    // The countdown must aim at the following midnight. Less than a second into the new day it
    // therefore starts with 23 hours.
    EXPECT_EQ(strip->timeToReset, eng::DateTime(2026, 3, 12, 0, 0, 0));
    EXPECT_EQ(Text(strip->timer).substr(0, 3), "23:");
    EXPECT_EQ(Text(strip->adsReward->amount), "x25");
}

}  // namespace
