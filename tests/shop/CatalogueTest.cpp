/*
 * The shop's tables are checked first, then what a purchase really gives the player. The look-ups
 * turn a placement number into an item name, a product id, a display name and a promotion, and one
 * test holds placements, store list and products against each other. The grant tests hand a
 * product to the purchaser and compare the player's counters before and after. Balances add up
 * within a test, so differences are compared and not totals, and flags or events are read after
 * the purchase that should set them.
 */
#include <gtest/gtest.h>

#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/Prefs.h"
#include "shop/ProductCatalogue.h"
#include "shop/Purchaser.h"
#include "ShopFixture.h"
#include "tests/common/BannerSaleKit.h"

namespace {

// Expected results for one placement number: what it is called, what it sells, how it is displayed
// and how it is promoted.
struct PlacementCase {
    int number;
    const char* nameItem;
    const char* productId;
    const char* display;
    const char* promotion;
};

TEST(Catalogue, PlacementLookUps) {
    // The rows pick the irregular places. Numbers 11 and 12 sell the same product but only 11
    // counts as promoted; 19 has a name without a product id while 20 has both; 21 and 22 are
    // gaps. The daily deals at 36 and 45 have names but no id. Numbers outside the range, 48 and
    // -1, must give empty strings and "none".
    const PlacementCase cases[] = {
        {0, "lv1", "com.korvana.quillfen.lv1", "300 coins", "none"},
        {7, "removeads_sale", "com.korvana.quillfen.removeadssale", "Remove Ads Sale", "regular"},
        {11, "spinpack", "com.korvana.quillfen.spinpack", "Spin Pack", "regular"},
        {12, "spinpack", "com.korvana.quillfen.spinpack", "Spin Pack", "none"},
        {16, "pack4", "com.korvana.quillfen.pack4", "pack4", "none"},
        {19, "supersale", "", "supersale", "none"},
        {20, "supersale", "com.korvana.quillfen.supersale", "supersale", "none"},
        {21, "", "", "", "none"},
        {22, "", "", "", "none"},
        {23, "beepack1", "com.korvana.quillfen.beepack1", "beepack1", "none"},
        {24, "beepack2", "com.korvana.quillfen.beepack2", "Fireflies Pack 2", "none"},
        {30, "bigestsale", "com.korvana.quillfen.bigestsale", "Bigest Sale", "regular"},
        {33, "special_sale", "com.korvana.quillfen.specialsale", "Special Sale", "seasonal"},
        {35, "pack5", "com.korvana.quillfen.pack5", "Genius Pack", "none"},
        {36, "dailydeal1", "", "Rotating 400 coins", "none"},
        {45, "dailydeal10", "", "Rotating 40 Bees", "none"},
        {46, "blackfridaybundle1", "com.korvana.quillfen.sale1", "Black Friday Bundle", "none"},
        {47, "blackfridaybundle2", "com.korvana.quillfen.sale2", "Mega Sale Bundle", "none"},
        {48, "", "", "", "none"},
        {-1, "", "", "", "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // The cast lets numbers without a placement through, so the look-ups themselves have to
        // cope with them.
        auto p = PlacementIAP(c.number);
        EXPECT_EQ(Purchaser::GetNameItem(p), c.nameItem);
        EXPECT_EQ(Purchaser::GetProductId(p), c.productId);
        // The display name is reached through the item name, not the number. A name without an
        // entry of its own comes back unchanged, as "pack4" does.
        EXPECT_EQ(Purchaser::ConvertItemNameToNameProduct(Purchaser::GetNameItem(p)), c.display);
        EXPECT_EQ(Purchaser::ConvertPlacementIAPToPromotion(p), c.promotion);
    }
}

TEST(Catalogue, PromotionByNumber) {
    // Goes through the whole range, so a placement missing from the sampled table above is still
    // covered here.
    for (int n = 0; n < ProductCatalogue::PLACEMENT_COUNT; ++n) {
        // States the expected groups independently of the catalogue. A new promoted placement has
        // to be added here too, because a number outside these groups is expected to be "none".
        bool regular = (n >= 7 && n <= 11) || n == 29 || n == 30;
        bool seasonal = n == 33 || n == 34;
        EXPECT_EQ(Purchaser::ConvertPlacementIAPToPromotion(PlacementIAP(n)),
                  regular ? "regular" : seasonal ? "seasonal" : "none")
            << n;
    }
}

TEST(Catalogue, ItemNameByProductId) {
    // The way back is not an exact inverse: "dailydeal7" returns the shared name "daily_deal". The
    // id must match in full, so a bare suffix or the prefix of another app gives an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"com.korvana.quillfen.lv3", "lv3"},
        {"com.korvana.quillfen.removeadssale", "removeads_sale"},
        {"com.korvana.quillfen.specialsale", "special_sale"},
        {"com.korvana.quillfen.dailydeal7", "daily_deal"},
        {"com.korvana.quillfen.sale2", "blackfridaybundle2"},
        {"com.korvana.quillfen.unknown", ""},
        {"lv1", ""},
        {"com.other.app.lv1", ""},
    };
    // The explicit string picks the overload that takes a product id, not the one for placements.
    for (const auto& [id, name] : cases) EXPECT_EQ(Purchaser::GetNameItem(std::string(id)), name) << id;
    EXPECT_EQ(Purchaser::ConvertItemNameToNameProduct("daily_deal"), "daily_deal");
    EXPECT_EQ(Purchaser::ConvertItemNameToNameProduct("anything"), "anything");
}

// Every product a placement sells must be one the store lists and the grant knows.
TEST(Catalogue, PlacementsStoreAndGrantsAgree) {
    auto storeIds = Purchaser::StoreCatalogue();
    for (int n = 0; n < ProductCatalogue::PLACEMENT_COUNT; ++n) {
        std::string id = Purchaser::GetProductId(PlacementIAP(n));
        // Gaps and placements without a fixed product have nothing to look up.
        if (id.empty()) continue;
        EXPECT_NE(ProductCatalogue::FindProduct(id), nullptr) << id;
        EXPECT_TRUE(std::any_of(storeIds.begin(), storeIds.end(), [&](auto& d) { return d.id == id; })) << id;
    }
    // Now the other direction: a product the grant knows must also be on the store's list, even if
    // no placement sells it.
    for (const auto& row : ProductCatalogue::Products()) {
        std::string id = ProductCatalogue::ProductId(row.suffix);
        auto it = std::find_if(storeIds.begin(), storeIds.end(), [&](auto& d) { return d.id == id; });
        // Stops the test here if the product is not listed, since `it` is dereferenced just below.
        ASSERT_NE(it, storeIds.end()) << id;
        // The two remove-ads products are bought once and kept; the others can be bought again. A
        // wrong type here would break repeat purchases or restoring.
        bool nonConsumable = row.suffix == "removeads" || row.suffix == "removeadssale";
        EXPECT_EQ(it->type == plat::ProductType::NonConsumable, nonConsumable) << id;
    }
    // Whole ids only: a prefix or an extended suffix is no product.
    EXPECT_EQ(ProductCatalogue::FindProduct("com.korvana.quillfen.lv"), nullptr);
    // "lv11" begins with the valid "lv1", so a look-up that matched only the start would wrongly
    // find it.
    EXPECT_EQ(ProductCatalogue::FindProduct("com.korvana.quillfen.lv11"), nullptr);
}

// ---------------------------------------------------------------- grants

struct Counts {
    int coins, hint, pickUp, powUp, rocket, bee, spin;
    bool operator==(const Counts&) const = default;
};
// Lets a failed comparison print named counters instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Counts& c) {
    return os << "coins " << c.coins << " hint " << c.hint << " pick " << c.pickUp << " pow " << c.powUp
              << " rocket " << c.rocket << " bee " << c.bee << " spin " << c.spin;
}

// Reads the live counters; despite its name it has nothing to do with the clock.
Counts Now() {
    return {CurrencyController::GetBalance(), Prefs::numHint(), Prefs::numPickUp(), Prefs::numPowUp(),
            Prefs::NumRocket(), CurrencyController::GetBee(), Prefs::NumLuckySpin()};
}

// What was gained from `a` to `b`, so the earlier reading goes first.
Counts Delta(const Counts& a, const Counts& b) {
    return {b.coins - a.coins, b.hint - a.hint,     b.pickUp - a.pickUp, b.powUp - a.powUp,
            b.rocket - a.rocket, b.bee - a.bee, b.spin - a.spin};
}

using GrantTest = ShopFixture;

TEST_F(GrantTest, EachProductGrantsItsContents) {
    // Columns follow Counts: coins, hints, pick-ups, pow-ups, rockets, bees, spins. So "pack1"
    // gives 1000 coins, 5 hints, 5 pick-ups, no pow-ups, 20 rockets, 20 bees and no spins.
    // "removeads" changes none of these counters, and neither does the unknown product in the last
    // row.
    const std::pair<const char*, Counts> cases[] = {
        {"lv1", {300, 0, 0, 0, 0, 0, 0}},
        {"lv2", {1650, 0, 0, 0, 0, 0, 0}},
        {"lv3", {3600, 0, 0, 0, 0, 0, 0}},
        {"lv4", {7800, 0, 0, 0, 0, 0, 0}},
        {"lv5", {30000, 0, 0, 0, 0, 0, 0}},
        {"removeads", {0, 0, 0, 0, 0, 0, 0}},
        {"removeadssale", {600, 0, 0, 0, 0, 0, 0}},
        {"doublegold", {2400, 0, 0, 0, 0, 0, 0}},
        {"spinpack", {0, 0, 0, 0, 0, 0, 10}},
        {"pack1", {1000, 5, 5, 0, 20, 20, 0}},
        {"pack2", {1000, 3, 3, 0, 10, 10, 0}},
        {"pack3", {3000, 7, 7, 0, 35, 35, 0}},
        {"pack4", {15900, 11, 11, 11, 0, 0, 0}},
        {"pack5", {7000, 11, 11, 11, 0, 0, 0}},
        {"piggybank", {2400, 0, 0, 0, 0, 0, 0}},
        {"supersale", {3000, 0, 0, 0, 0, 0, 0}},
        {"bigestsale", {30000, 50, 50, 0, 250, 50, 0}},
        {"beepack1", {0, 0, 0, 0, 0, 30, 0}},
        {"beepack2", {0, 0, 0, 0, 0, 100, 0}},
        {"beepack3", {0, 0, 0, 0, 0, 220, 0}},
        {"beepack4", {0, 0, 0, 0, 0, 1600, 0}},
        {"specialsale", {2500, 0, 0, 0, 0, 0, 0}},  // no sale configuration held: the coins only
        {"dailydeal1", {400, 0, 0, 0, 0, 0, 0}},
        {"dailydeal2", {800, 0, 0, 0, 0, 0, 0}},
        {"dailydeal3", {0, 4, 0, 0, 0, 0, 0}},
        {"dailydeal4", {0, 8, 0, 0, 0, 0, 0}},
        {"dailydeal5", {0, 0, 3, 0, 0, 0, 0}},
        {"dailydeal6", {0, 0, 6, 0, 0, 0, 0}},
        {"dailydeal7", {0, 0, 0, 2, 0, 0, 0}},
        {"dailydeal8", {0, 0, 0, 4, 0, 0, 0}},
        {"dailydeal9", {0, 0, 0, 0, 0, 20, 0}},
        {"dailydeal10", {0, 0, 0, 0, 0, 40, 0}},
        {"sale1", {5000, 5, 5, 5, 0, 5, 0}},
        {"sale2", {60000, 100, 100, 100, 0, 100, 0}},
        {"nothing", {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& [suffix, expected] : cases) {
        SCOPED_TRACE(suffix);
        // Read anew for each product, because the earlier rows have already added to the same
        // counters.
        Counts before = Now();
        purchaser->ProductPurchased(ProductFor(suffix), false);
        EXPECT_EQ(Delta(before, Now()), expected);
    }
}

TEST_F(GrantTest, SpinPackFollowsTheSaleFlagOfTheClick) {
    // The sale flag decides, not the placement: SPIN_SALE without it gives 10 spins, and SPIN with
    // it gives 20, the same as SPIN_SALE with it.
    const std::tuple<PlacementIAP, bool, int> cases[] = {
        {PlacementIAP::SPIN, true, 20}, {PlacementIAP::SPIN_SALE, false, 10}, {PlacementIAP::SPIN_SALE, true, 20}};
    for (const auto& [placement, sale, spins] : cases) {
        int before = Prefs::NumLuckySpin();
        Buy(placement, sale);
        EXPECT_EQ(Prefs::NumLuckySpin() - before, spins);
    }
    // All three purchases above count, whichever placement they came from.
    EXPECT_EQ(Prefs::NumBuyedSpin(), 3);
    EXPECT_TRUE(Prefs::isBuySpin());
}

TEST_F(GrantTest, StarterPackCountsDownAndEndsTheSale) {
    // One purchase is left. The first takes the count to 0 and the second to -1, so the countdown
    // does not stop at zero.
    CUtils::SetNumCanBuySalePack("start_pack", 1);
    purchaser->ProductPurchased(ProductFor("pack1"), false);
    EXPECT_EQ(CUtils::GetNumCanBuySalePack("start_pack"), 0);
    std::string ended = CUtils::GetTimeOffSale("time_end_starter_kit_sale");
    EXPECT_FALSE(ended.empty());
    // Without this hour the second purchase would store the same moment, and the comparison below
    // could not show that the end is written again.
    eng::Clock::Move(eng::TimeSpan(0, 1, 0, 0));
    purchaser->ProductPurchased(ProductFor("pack1"), false);
    EXPECT_EQ(CUtils::GetNumCanBuySalePack("start_pack"), -1);
    EXPECT_NE(CUtils::GetTimeOffSale("time_end_starter_kit_sale"), ended);
}

TEST_F(GrantTest, SpecialSaleUsesTheHeldOption) {
    // The type sets the coins, 4000 for "special" and 2500 for "normal", and the option sets the
    // extras. Option 0 adds 2 hints and 20 bees, option 3 adds 3 hints and 1 pow-up, and option 4
    // adds 1 hint and 2 pow-ups.
    const std::tuple<int, const char*, Counts> cases[] = {
        {0, "special", {4000, 2, 0, 0, 0, 20, 0}},
        {3, "normal", {2500, 3, 0, 1, 0, 0, 0}},
        {4, "special", {4000, 1, 0, 2, 0, 0, 0}},
        {9, "special", {4000, 0, 0, 0, 0, 0, 0}},  // option outside the table: coins only
    };
    for (const auto& [option, type, expected] : cases) {
        SCOPED_TRACE(option);
        BannerSaleConfig config;
        config.option = std::to_string(option);
        config.typeEvent = type;
        // The images are held as not downloaded, and the option still applies: a grant does not
        // depend on the banner's pictures.
        testkit::HoldBanner(config, false);
        Counts before = Now();
        purchaser->ProductPurchased(ProductFor("specialsale"), false);
        EXPECT_EQ(Delta(before, Now()), expected);
    }
}

TEST_F(GrantTest, DailyDealRaisesItsEventOnceAndSetsTheFlag) {
    int raised = 0;
    // Counts how often the event is raised, so a purchase that raised it twice would be noticed.
    Purchaser::OnDailyDealPurchase.Subscribe([&] { ++raised; });
    purchaser->ProductPurchased(ProductFor("dailydeal1"), false);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(CUtils::IsBuyIAPDeal());
    // Another deal raises the event again. "Once" means once per purchase, not once per session.
    purchaser->ProductPurchased(ProductFor("dailydeal9"), false);
    EXPECT_EQ(raised, 2);
}

TEST_F(GrantTest, PiggyBankPaysItsCoinsAndEndsLater) {
    // These saved coins are what the purchase pays, in place of the 2400 that the table above
    // expects when nothing has been saved.
    Prefs::NumberCointPiggyBankEvent(5100);
    auto ended = [] { return Prefs::IsDonePiggy() ? 1 : 0; };  // the event's end marks it done
    int before = CurrencyController::GetBalance();
    purchaser->ProductPurchased(ProductFor("piggybank"), false);
    EXPECT_EQ(CurrencyController::GetBalance() - before, 5100);
    EXPECT_TRUE(CUtils::GetIsBuyedPiggyBankEvent());
    StepSeconds(1.f);
    EXPECT_EQ(ended(), 0);
    // That makes 2.2 seconds in all, longer than the delay proves to be in the second half of the
    // test.
    StepSeconds(1.2f);
    EXPECT_EQ(ended(), 0);  // without the dialog manager the delayed end does not run

    // With the manager present the purchase is repeated and a new delay begins. It is still
    // pending after 1.8 seconds and done after 2.2, so it ends between the two.
    game->AddComponent<DialogController>();
    purchaser->ProductPurchased(ProductFor("piggybank"), false);
    StepSeconds(1.8f);
    EXPECT_EQ(ended(), 0);
    StepSeconds(0.4f);
    EXPECT_EQ(ended(), 1);
}

TEST_F(GrantTest, BeePackWithdrawsTheBeeVideoOffer) {
    // An offer is set first, so that the -1 after the purchase is clearly the pack's doing.
    CUtils::SetLevelVideoRewardBee(12);
    purchaser->ProductPurchased(ProductFor("beepack2"), false);
    EXPECT_EQ(CUtils::GetLevelVideoRewardBee(), -1);
    // The flag is checked as unset just before its own purchase, which shows that the bee pack did
    // not set it. The super sale below is tested in the same way.
    EXPECT_TRUE(Prefs::IsBuyBigestSale() == false);
    purchaser->ProductPurchased(ProductFor("bigestsale"), false);
    EXPECT_TRUE(Prefs::IsBuyBigestSale());
    EXPECT_TRUE(CUtils::IsBuySuperSale() == false);
    purchaser->ProductPurchased(ProductFor("supersale"), false);
    EXPECT_TRUE(CUtils::IsBuySuperSale());
}

}  // namespace
