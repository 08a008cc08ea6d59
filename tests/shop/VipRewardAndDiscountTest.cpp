/*
 * Tests two separate things: when the daily VIP reward is due, and how a struck-through full price
 * is made from a store's price label. The reward tests write a stored record, restart the game
 * objects so that it is loaded, and ask the purchaser whether today is already in it. The price
 * tests follow a label through its steps: detecting the format, reading the amount, multiplying
 * and rounding it, and writing it back in the same style. The last test runs that conversion in a
 * live component, which waits for the store label.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/Prefs.h"
#include "shell/DialogControllerNew.h"
#include "shop/DiscountPriceText.h"
#include "ShopFixture.h"

namespace {

// A VIP player: a VIP subscription is on record.
class VipDailyReward : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // Has to follow the base SetUp, which resets the preferences and would wipe the value.
        Prefs::FirstSubVip(false);
    }
};

TEST_F(VipDailyReward, FirstRunSavesAnEmptyRecordAndTheRewardIsDue) {
    // The base SetUp started the game before the VIP state was stored, so a restart is needed to
    // see a VIP player's first run.
    Restart();
    Step();
    EXPECT_EQ(CUtils::GetDataIAPSubcription(), R"({"dateCollectDone":[]})");
    EXPECT_TRUE(purchaser->HasColectVipReward());
    EXPECT_TRUE(DialogControllerNew::instance->HasColectVipReward()) << "the day cycle offers it";
}

TEST_F(VipDailyReward, OnlyAPlayerTheVipTrackIsOpenToIsOfferedTheVipCoins) {
    // Undoes the fixture's VIP state, which leaves the level as the one way to the reward.
    Prefs::FirstSubVip(true);
    CUtils::SetRemoveAds(true);  // bought remove-ads: no VIP player for that
    Restart();
    ConfigController::instance->SetLevelMaxReached(79);  // level 80: the track is still shut
    Step();
    EXPECT_FALSE(purchaser->HasColectVipReward());
    EXPECT_FALSE(DialogControllerNew::instance->HasColectVipReward());
    // A new day alone must not make the reward due, so the refusal is shown to come from the level
    // and not from a collection.
    eng::Clock::Move(eng::TimeSpan(1, 0, 0, 0));
    EXPECT_FALSE(purchaser->HasColectVipReward());
    // No restart or frame follows, so the purchaser has to read the level at the time of the
    // question.
    ConfigController::instance->SetLevelMaxReached(80);  // level 81
    EXPECT_TRUE(purchaser->HasColectVipReward());
}

TEST_F(VipDailyReward, CollectedTodayIsDueAgainAfterLocalMidnight) {
    eng::Clock::Set(eng::DateTime(2026, 3, 10, 23, 59, 0));
    Step();
    purchaser->SubscriptionCollectDone();
    EXPECT_FALSE(purchaser->HasColectVipReward());
    // Two minutes from 23:59 lead to 00:01 on the 11th. The date decides, not the passing of 24
    // hours.
    eng::Clock::Move(eng::TimeSpan(0, 0, 2, 0));
    EXPECT_TRUE(purchaser->HasColectVipReward());

    // Survives a restart; collecting twice appends twice.
    purchaser->SubscriptionCollectDone();
    purchaser->SubscriptionCollectDone();
    Restart();
    Step();
    EXPECT_FALSE(purchaser->HasColectVipReward());
    // One entry comes from the 10th and two from the 11th, all read back from the stored record
    // after the restart.
    EXPECT_EQ(purchaser->_iapSubscriptionData->dateCollectDone.size(), 3u);
}

TEST_F(VipDailyReward, StoredDaysAreComparedByTheWholeDate) {
    const std::pair<const char*, bool> cases[] = {
        {R"({"dateCollectDone":["2025|3|10"]})", true},     // same day last year: still due
        {R"({"dateCollectDone":["2026|3|9","2026|3|10"]})", false},
        {R"({"dateCollectDone":["2026|3"]})", false},        // a broken day reads as today
        {"not json", true},                                  // replaced by a new empty record
        {R"({"dateCollectDone":7})", true},
    };
    for (const auto& [stored, due] : cases) {
        // Adds the stored text to failure messages, since the checks in the loop look the same for
        // every case.
        SCOPED_TRACE(stored);
        CUtils::SetDataIAPSubcription(stored);
        // The record is loaded when the purchaser starts, so each stored text needs a restart to
        // take effect.
        Restart();
        Step();
        EXPECT_EQ(purchaser->HasColectVipReward(), due);
    }
    // The last case held a number where a list belongs. The stored text itself must have been
    // replaced, not just the copy in memory.
    EXPECT_EQ(CUtils::GetDataIAPSubcription(), R"({"dateCollectDone":[]})");
}

// ---------------------------------------------------------------- discount price

TEST(DiscountPrice, FullPriceFromTheStorePrice) {
    struct Case {
        const char* store;
        float factor;
        const char* expected;
    };
    // The amount is multiplied and then rounded: $6.20 doubled is 12.40 and becomes 12.50,
    // ₹1,099.00 doubled is 2198 and becomes 2,200. Symbol position and separators are taken from
    // the input, and decimals are written when the rounded value has a fraction.
    const Case cases[] = {
        {"$4.99", 9.99f / 4.99f, "$9.99"},
        {"1.234,56 €", 2.f, "2.500 €"},
        {"Rp 15.000", 2.f, "Rp30.000"},
        {"₹1,099.00", 2.f, "₹2,200"},
        {"$6.20", 2.f, "$12.50"},
        {"$6.10", 2.f, "$12"},
        {"$625.00", 2.f, "$1,200"},  // 1250: the half goes to the even hundred
        {"$675.00", 2.f, "$1,400"},  // 1350
        {"$625", 2.f, "$1.200"},     // three bare digits read as a "." thousands format
        {"0,99 €", 3.f, "2,99 €"}, // 2.97: the fraction is at least 0.75
        {"1,234,567 ₫", 1.f, "1,234,600 ₫"},
        {"¥120", 1.f, "¥120"},     // three digits and no separator: whole
        {"free", 2.f, "free0"},    // no number reads as 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(DiscountPriceText::ApplyFactor(c.store, c.factor, c.store), c.expected) << c.store;
}

TEST(DiscountPrice, FormatAnalysis) {
    struct Case {
        const char* text;
        const char* currency;
        bool first;
        char thousands, decimal;
    };
    // When both separators occur, the last one marks the decimals. With a single one the digits
    // after it decide: three in "$1,099" make a thousands group, two in "12,50" make decimals.
    // "12" has no hint and gets the comma and dot default.
    const Case cases[] = {
        {"$1,234,567.00", "$", true, ',', '.'}, {"1.234.567,00 €", "€", false, '.', ','},
        {"1.234,56 €", "€", false, '.', ','},  {"$1,099", "$", true, ',', '.'},
        {"12,50 zł", "zł", false, '.', ','},    {"Rp 15.000", "Rp", true, '.', ','},
        {"$4.99", "$", true, ',', '.'},         {"999", "", true, '.', ','},
        {"12", "", true, ',', '.'},
    };
    for (const auto& c : cases) {
        // Fresh variables for each case, so that a result the function fails to set cannot be
        // inherited from the previous case.
        std::string currency;
        bool first = false;
        char t = 0, d = 0;
        DiscountPriceText::AnalyzeFormat(c.text, currency, first, t, d);
        EXPECT_EQ(currency, c.currency) << c.text;
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(t, c.thousands) << c.text;
        EXPECT_EQ(d, c.decimal) << c.text;
    }
}

TEST(DiscountPrice, AmountsAndRounding) {
    // Separators are resolved before reading, so "12,5" is twelve and a half while "15.000" is
    // fifteen thousand. Text without digits or with too many of them gives 0.
    const std::pair<const char*, const char*> amounts[] = {
        {"$1,234,567.89", "1234567.89"}, {"1.234.567,89", "1234567.89"}, {"₹1,099.00", "1099.00"},
        {"12,5", "12.5"},                {"15.000", "15000"},            {"abc", "0"},
        {"99999999999999999999999 $", "0"},  // too long to be a price
    };
    for (const auto& [text, value] : amounts) {
        PriceDecimal d;
        DiscountPriceText::ParsePriceNumeric(text, d);
        EXPECT_EQ(d, PriceDecimal::FromString(value)) << text << " read " << d.ToString();
    }
    // Below 1000 the fraction decides: under 0.25 it is dropped, from 0.25 it becomes .5 and from
    // 0.75 it becomes .99. From 1000 on the value goes to the nearest hundred, and an exact half
    // to the even one, so 1250 gives 1200 but 1250.01 gives 1300.
    const std::pair<const char*, const char*> rounding[] = {
        {"12.40", "12.5"}, {"12.20", "12"}, {"12.75", "12.99"}, {"12.25", "12.5"}, {"12", "12"},
        {"999.80", "999.99"}, {"1250", "1200"}, {"1350", "1400"}, {"1249.99", "1200"}, {"1250.01", "1300"},
    };
    for (const auto& [in, out] : rounding)
        EXPECT_EQ(DiscountPriceText::SmartRound(PriceDecimal::FromString(in)), PriceDecimal::FromString(out)) << in;
}

using DiscountPriceComponent = ShopFixture;

TEST_F(DiscountPriceComponent, WaitsWhileTheStoreLabelIsLoading) {
    auto* card = eng::Node::Create("Card");
    auto* storeLabel = eng::Node::Create("Price", card)->AddComponent<eng::Text>();
    auto* struck = eng::Node::Create("Struck", card)->AddComponent<eng::Text>();
    auto* discount = card->AddComponent<DiscountPriceText>();
    // These two prices give the factor 9.99 / 4.99. Applied to a store label of $4.99, it leads
    // back to $9.99.
    discount->priceOriginal = 9.99f;
    discount->discountPrice = 4.99f;
    discount->priceTextDiscount = eng::Handle<eng::Text>(storeLabel);
    discount->priceTextOriginal = eng::Handle<eng::Text>(struck);
    // A marker that no conversion produces, so any early write by the component shows up.
    struck->text = "-";
    // The waiting word comes in several languages and in both cases of the first letter, and none
    // of them may be taken for a price.
    for (const char* loading : {"Loading", "Chargement", "Laden", "loading"}) {
        storeLabel->text = loading;
        StepSeconds(0.3f);
        EXPECT_EQ(struck->text, "-") << loading;
    }
    storeLabel->text = "$4.99";
    StepSeconds(0.1f);
    EXPECT_EQ(struck->text, "$9.99");
    // The conversion is done once. The struck price keeps the value from the first real label even
    // though the component continues to run.
    storeLabel->text = "$1.99";  // later changes are not followed
    StepSeconds(0.1f);
    EXPECT_EQ(struck->text, "$9.99");
}

}  // namespace
