/*
 * Checks the daily sale dialog against the values kept in Prefs and the balances held by
 * CurrencyController. The tests write Prefs before Open, because the dialog works from the stored
 * rows and claimed state, then call the click handlers directly and read currencies and widgets
 * back. Close ends one dialog so that the next Open has to start from what was stored.
 */
#include "tests/events2/SpinFixture.h"

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "events/BlackFridaySaleDialog.h"
#include "foundation/CurrencyController.h"

namespace {

class BlackFriday : public SpinFixture {
protected:
    BlackFridaySaleDialog* Open() {
        eng::Node* n = eng::Templates::Instantiate(BlackFridaySaleDialog::TEMPLATE, nullptr);
        // Two frames let the new dialog fill its widgets before a test reads them.
        Frames(2);
        return n ? n->GetComponent<BlackFridaySaleDialog>() : nullptr;
    }
    void Close(BlackFridaySaleDialog* d) {
        d->node()->Destroy();
        Frames(1);
    }
};

TEST_F(BlackFriday, RowsAreStoredForTheDayAndRedrawnAfterTheRenewal) {
    auto* d = Open();
    ASSERT_NE(d, nullptr);
    int free = Prefs::DailyBlackFridayFreeRwIndex(), a = Prefs::DailyBlackFridayItemDiscountIndex(),
        b = Prefs::DailyBlackFridayItemDiscountIndex2();
    ASSERT_GE(free, 0);
    ASSERT_LT(free, 5);
    ASSERT_GE(a, 0);
    ASSERT_LT(b, 11);
    // The first card must show the table row named by the first stored index, so the expected
    // texts are built from that row and not from fixed numbers.
    const auto& row = Const::BLACKFRIDAY_DAILY_ITEMS_DISCOUNT[size_t(a)];
    ASSERT_TRUE(d->cards[0].priceText);
    EXPECT_EQ(d->cards[0].priceText->text, std::to_string(row.DiscountPrice()));
    EXPECT_EQ(d->cards[0].amountText->text, "X" + std::to_string(row.Quantity()));
    EXPECT_EQ(d->cards[0].percentText->text, "<size=16>" + std::to_string(row.DiscountPercent()) + "%</size>\nOFF");
    Close(d);
    // The second dialog must find the three stored indices and keep them; a new draw here would
    // change the offers within the day.
    d = Open();
    EXPECT_EQ(Prefs::DailyBlackFridayFreeRwIndex(), free);
    EXPECT_EQ(Prefs::DailyBlackFridayItemDiscountIndex(), a);
    EXPECT_EQ(Prefs::DailyBlackFridayItemDiscountIndex2(), b);
}

TEST_F(BlackFriday, SameRowOnBothCardsIsBoughtSeparatelyAndExactBalanceBuys) {
    Prefs::DailyBlackFridayItemDiscountIndex(9);  // 5 bees for 120
    // Both cards get row 9, so a sold flag shared by row would wrongly block the second card after
    // the first purchase.
    Prefs::DailyBlackFridayItemDiscountIndex2(9);
    CurrencyController::SetBalance(120);
    int bees = CurrencyController::GetBee();
    auto* d = Open();
    d->OnBuyDiscountItemClick();
    EXPECT_EQ(CurrencyController::GetBalance(), 0);
    EXPECT_EQ(CurrencyController::GetBee(), bees + 5);
    EXPECT_TRUE(Prefs::IsBuyItemDiscountBlackFriday());
    EXPECT_FALSE(Prefs::IsBuyItemDiscountBlackFriday2());
    EXPECT_FALSE(d->cards[0].buyButton->interactable);
    EXPECT_TRUE(d->cards[0].soldOutText->node()->activeSelf());
    EXPECT_TRUE(d->cards[1].buyButton->interactable);

    d->OnBuyDiscountItemClick2();  // no coins left: only the toast
    EXPECT_EQ(CurrencyController::GetBee(), bees + 5);
    EXPECT_FALSE(Prefs::IsBuyItemDiscountBlackFriday2());
    CurrencyController::SetBalance(500);
    d->OnBuyDiscountItemClick2();
    // 500 - 120 = 380, and the repeated click below must leave it there.
    EXPECT_EQ(CurrencyController::GetBalance(), 380);
    EXPECT_TRUE(Prefs::IsBuyItemDiscountBlackFriday2());
    d->OnBuyDiscountItemClick2();  // sold out for today
    EXPECT_EQ(CurrencyController::GetBalance(), 380);
}

TEST_F(BlackFriday, FreeRewardCreditsOncePerDay) {
    const std::tuple<int, std::function<int()>, int> cases[] = {
        {0, [] { return CurrencyController::GetBalance(); }, 15},
        {3, [] { return CurrencyController::GetBee(); }, 2},
        {4, [] { return Prefs::NumRocket(); }, 2},
    };
    for (auto& [row, held, amount] : cases) {
        Prefs::DailyBlackFridayFreeRwIndex(row);
        // The claimed flag left by the previous case would block this one.
        Prefs::IsClaimDailyRewardBlackFriday(false);
        auto* d = Open();
        int before = held();
        d->ClaimFreeRw();
        // The second claim must add nothing: row 0 ends at before + 15, not before + 30.
        d->ClaimFreeRw();
        EXPECT_EQ(held(), before + amount) << row;
        EXPECT_TRUE(Prefs::IsClaimDailyRewardBlackFriday());
        EXPECT_FALSE(d->claimButton->interactable);
        Close(d);
    }
}

}  // namespace
