#include <gtest/gtest.h>

#include <climits>

#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsTime.h"
#include "foundation/Prefs.h"
#include "online/AdsController.h"
#include "ShopSceneFixture.h"

namespace {

class SalePacksTest : public ShopSceneFixture {
protected:
    void SetLevelMax(int level) { ConfigController::instance->levelMaxReached = level; }
    static std::string End(PackSaleIAP p) { return CUtils::GetTimeOffSale(IAPSaleManager::EndKey(p)); }
    static std::string Next(PackSaleIAP p) { return CUtils::GetTimeNextSale(IAPSaleManager::NextKey(p)); }
    static double HoursFromNow(const std::string& moment) {
        return (CUtils::ConvertStringToDateTime(moment) - eng::Clock::Now()).TotalHours();
    }
    void CloseAll() {
        while (dialogs->current) {
            dialogs->current->Close();
            StepSeconds(0.5f);
        }
    }
};

TEST_F(SalePacksTest, StarterKitOpensOnceAtLevelSevenAndBlocksTheRepeatingPacks) {
    EXPECT_FALSE(sales->CheckTimeSaleOffer());
    EXPECT_FALSE(sales->CheckTimeSaleUnique());
    EXPECT_FALSE(sales->CheckShowSaleInMain(6));
    EXPECT_TRUE(sales->CheckShowSaleInMain(7));
    StepSeconds(0.6f);
    ASSERT_TRUE(dialogs->current);
    EXPECT_EQ(dialogs->current->dialogType, DialogType::SaleStarterKit);
    EXPECT_NEAR(HoursFromNow(End(PackSaleIAP::START_PACK)), 48, 0.01);
    EXPECT_EQ(CUtils::GetNumCanBuySalePack("start_pack"), 1);
    EXPECT_TRUE(Prefs::IsShowStarterSale());
    CloseAll();
    EXPECT_FALSE(sales->CheckShowSaleInMain(7)) << "offered once per install";

    // While it runs, no repeating pack starts, whatever the level.
    SetLevelMax(80);
    StepSeconds(5.f);
    EXPECT_TRUE(Next(PackSaleIAP::DOUBLE_COIN).empty());
    EXPECT_TRUE(sales->CheckTimeSaleUnique());
}

TEST_F(SalePacksTest, RepeatingCheckStartsDoubleCoinsFromLevelFourteen) {
    SetLevelMax(12);
    StepSeconds(5.f);
    EXPECT_FALSE(sales->CheckTimeShowSale(PackSaleIAP::DOUBLE_COIN));
    SetLevelMax(13);
    StepSeconds(4.f);
    EXPECT_TRUE(sales->CheckTimeShowSale(PackSaleIAP::DOUBLE_COIN));
    EXPECT_NEAR(HoursFromNow(End(PackSaleIAP::DOUBLE_COIN)), 24, 0.01);
    EXPECT_NEAR(HoursFromNow(Next(PackSaleIAP::DOUBLE_COIN)), 48, 0.01);
    EXPECT_EQ(CUtils::GetNumCanBuySalePack("double_coin"), INT_MAX);
    EXPECT_FALSE(CUtils::GetShowIntroSale("double_coin"));
    EXPECT_FALSE(sales->CheckTimeShowSale(PackSaleIAP::BIGEST_SALE_EVER));
    EXPECT_EQ(ConfigController::instance->LevelPassThisSession, 0);

    // After its run it cools down until 48 h after its start, then comes back.
    eng::Clock::Move(eng::TimeSpan::FromHours(25));
    StepSeconds(4.f);
    EXPECT_FALSE(sales->CheckTimeShowSale(PackSaleIAP::DOUBLE_COIN));
    eng::Clock::Move(eng::TimeSpan::FromHours(24));
    StepSeconds(4.f);
    EXPECT_TRUE(sales->CheckTimeShowSale(PackSaleIAP::DOUBLE_COIN));
}

TEST_F(SalePacksTest, AutomaticDialogPresentsARunOnceAndOnlyAfterOnePassedLevel) {
    SetLevelMax(70);
    for (int passed : {0, 2}) {
        ConfigController::instance->LevelPassThisSession = passed;
        EXPECT_FALSE(sales->CheckShowSaleInMain(71)) << passed;
        EXPECT_FALSE(sales->AutoShowDialogSale);
    }
    int raised = 0;
    IAPSaleManager::OnShowDialogSale.Subscribe(game->GetComponent<Purchaser>()->lifetime(), [&] { ++raised; });
    ConfigController::instance->LevelPassThisSession = 1;
    EXPECT_TRUE(sales->CheckShowSaleInMain(71));
    EXPECT_EQ(sales->PackSales, (std::vector<PackSaleIAP>{PackSaleIAP::DOUBLE_COIN, PackSaleIAP::BIGEST_SALE_EVER}));
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(CUtils::GetCountShowBigestSale(), 1);
    StepSeconds(0.6f);
    ASSERT_TRUE(dialogs->current);
    EXPECT_EQ(dialogs->current->dialogType, DialogType::SaleDialog);
    EXPECT_FALSE(sales->AutoShowDialogSale) << "the dialog takes the flag when it starts";
    CloseAll();
    EXPECT_FALSE(sales->CheckShowSaleInMain(72)) << "a presented run is skipped later";
}

TEST_F(SalePacksTest, OneSecondMarginOnEndsAndNextStarts) {
    struct Case {
        double seconds;
        bool running, ready;
    } cases[] = {{5, true, false}, {1.0, true, true}, {0.5, false, true}, {-3, false, true}};
    eng::Clock::Set(eng::DateTime(2026, 3, 10, 12, 0, 0));  // a whole second, as stored moments are
    for (const auto& c : cases) {
        std::string at = CUtils::ConvertDateTimeToString(eng::Clock::Now() + eng::TimeSpan::FromSeconds(c.seconds));
        CUtils::SetTimeOffSale("time_end_biggest_sale", at);
        CUtils::SetTimeNextSale("time_next_biggest_sale", at);
        EXPECT_EQ(sales->CheckTimeShowSale(DialogType::SaleBigest), c.running) << c.seconds;
        EXPECT_EQ(sales->IsSaleReady(PackSaleIAP::BIGEST_SALE_EVER), c.ready) << c.seconds;
    }
    CUtils::SetTimeOffSale("time_end_biggest_sale", "2026|3|broken");
    EXPECT_FALSE(sales->CheckTimeShowSale(DialogType::SaleBigest)) << "a broken moment reads as now";
    EXPECT_FALSE(sales->CheckTimeShowSale(PackSaleIAP::SUPER_BUNDLE));
    EXPECT_TRUE(sales->CheckTimeShowSale(DialogType::piggyBankDialog));
}

TEST_F(SalePacksTest, RemoveAdsSaleRestsTwoDaysAndNeverRunsWithAdsRemoved) {
    EXPECT_TRUE(sales->IsSaleReady(DialogType::SaleRemoveAds));
    sales->ShowDialogSale(DialogType::SaleRemoveAds);
    EXPECT_TRUE(AdsController::instance == nullptr || AdsController::instance->removeAdsDialogShowedInThisSession);
    EXPECT_TRUE(sales->CheckTimeShowSale(DialogType::SaleRemoveAds));
    EXPECT_FALSE(sales->IsSaleReady(DialogType::SaleRemoveAds));
    eng::Clock::Move(eng::TimeSpan::FromHours(47));
    EXPECT_FALSE(sales->CheckTimeShowSale(DialogType::SaleRemoveAds));
    EXPECT_FALSE(sales->IsSaleReady(DialogType::SaleRemoveAds));
    eng::Clock::Move(eng::TimeSpan::FromHours(1));
    EXPECT_TRUE(sales->IsSaleReady(DialogType::SaleRemoveAds));
    CUtils::SetRemoveAds(true);
    EXPECT_FALSE(sales->IsSaleReady(DialogType::SaleRemoveAds));
    CUtils::SetTimeEndRemoveAdsSale(CUtils::ConvertDateTimeToString(eng::Clock::Now().AddHours(5)));
    EXPECT_FALSE(sales->CheckTimeShowSale(DialogType::SaleRemoveAds));
}

}  // namespace
