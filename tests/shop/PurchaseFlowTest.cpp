#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/CurrencyController.h"
#include "foundation/Prefs.h"
#include "ShopFixture.h"

namespace {

using PurchaseFlow = ShopFixture;
using PurchaseUserValue::PayingPredict;

std::vector<std::string> Bill() {
    auto j = nlohmann::json::parse(CUtils::GetIapBill(), nullptr, false);
    if (!j.is_object()) return {};
    return j["dataIapBill"].get<std::vector<std::string>>();
}

TEST_F(PurchaseFlow, BoughtCoinsAreGrantedReportedCountedAndBilled) {
    PurchaseAnalytics::SalePlacementIAP() = "shop";
    int before = CurrencyController::GetBalance();
    Buy(PlacementIAP::LV2);

    EXPECT_EQ(CurrencyController::GetBalance() - before, 1650);
    auto checkout = plat::AnalyticsRecord::Read("begin_checkout");
    ASSERT_EQ(checkout.size(), 1u);
    EXPECT_EQ(checkout[0]["params"]["product_id"], "lv2");
    EXPECT_EQ(checkout[0]["params"]["product_name"], "1650 coins");
    EXPECT_EQ(checkout[0]["params"]["sale_placement"], "shop");
    EXPECT_EQ(Count("iap_lv2"), 1u);
    auto success = plat::AnalyticsRecord::Read("purchase_success");
    ASSERT_EQ(success.size(), 1u);
    EXPECT_EQ(success[0]["params"]["purchase_no"], 1);
    EXPECT_EQ(success[0]["params"]["currency"], "USD");
    EXPECT_FALSE(success[0]["params"]["order_id"].get<std::string>().empty());
    EXPECT_EQ(CUtils::GetStateBuyIAPToday(), 1);
    EXPECT_NEAR(PurchaseUserValue::TotalRevIAP(), 4.99f * 0.7f, 1e-4);
    EXPECT_FALSE(Prefs::OnCheckOutIAP());
    EXPECT_EQ(Prefs::NumPurchaseAchievement(), 1);
    EXPECT_EQ(PurchaseUserValue::GetPayingPredict(), PayingPredict::BUY_CONSUME);
    ASSERT_EQ(Bill().size(), 1u);
    EXPECT_NE(Bill()[0].find("id: com.korvana.quillfen.lv2"), std::string::npos);
    EXPECT_FALSE(purchaser->_isClickBuyProduct);

    Buy(PlacementIAP::LV1);
    EXPECT_EQ(plat::AnalyticsRecord::Read("purchase_success")[1]["params"]["purchase_no"], 2);
    EXPECT_EQ(CUtils::GetStateBuyIAPToday(), 2);
    EXPECT_EQ(Bill().size(), 2u);
}

TEST_F(PurchaseFlow, RemoveAdsWithoutAClickIsARestoreNotAPurchase) {
    purchaser->ProductPurchased(ProductFor("removeads"), false);
    EXPECT_TRUE(CUtils::IsAdsRemoved());
    EXPECT_EQ(Count("restore_purchase"), 1u);
    EXPECT_EQ(Count("iap_removeads"), 0u);
    EXPECT_EQ(Count("purchase_success"), 0u);
    EXPECT_EQ(PurchaseUserValue::NumberOfInAppPurchases(), 0);
    EXPECT_TRUE(Bill().empty());

    // Bought with its click: counted, reported and billed; no second restore.
    Buy(PlacementIAP::SALE_REMOVE_ADS_IN_SHOP, false, true);
    EXPECT_EQ(Count("iap_removeads_sale"), 1u);
    EXPECT_EQ(Count("restore_purchase"), 1u);
    EXPECT_EQ(PurchaseUserValue::NumberOfInAppPurchases(), 1);
    EXPECT_EQ(Bill().size(), 1u);
}

TEST_F(PurchaseFlow, PayingSegmentFollowsTheKindsBought) {
    const std::tuple<PayingPredict, const char*, PayingPredict> cases[] = {
        {PayingPredict::NONE, "lv1", PayingPredict::BUY_CONSUME},
        {PayingPredict::BUY_NON_CONSUME, "lv1", PayingPredict::BUY_BOTH},
        {PayingPredict::BUY_BOTH, "lv1", PayingPredict::BUY_CONSUME},
        {PayingPredict::NONE, "removeads", PayingPredict::BUY_NON_CONSUME},
        {PayingPredict::BUY_CONSUME, "removeadssale", PayingPredict::BUY_BOTH},
        {PayingPredict::BUY_CANCEL, "nothing", PayingPredict::BUY_CANCEL},
    };
    for (const auto& [was, suffix, becomes] : cases) {
        SCOPED_TRACE(suffix);
        PurchaseUserValue::SetPayingPredict(was);
        purchaser->ProductPurchased(ProductFor(suffix), false);
        EXPECT_EQ(PurchaseUserValue::GetPayingPredict(), becomes);
    }
}

TEST_F(PurchaseFlow, UnknownProductIsCountedButGrantsNothing) {
    int before = CurrencyController::GetBalance();
    purchaser->ProductPurchased(ProductFor("nothing"), false);
    EXPECT_EQ(CurrencyController::GetBalance(), before);
    EXPECT_EQ(PurchaseUserValue::NumberOfInAppPurchases(), 1);
    EXPECT_EQ(Count("purchase_success"), 1u);
    EXPECT_EQ(Bill().size(), 1u);
}

TEST_F(PurchaseFlow, FailuresReportTheirReasonAndNoticeAndGrantNothing) {
    struct Case {
        plat::PurchaseFailureReason reason;
        const char* title;
        bool logged;
    };
    const Case cases[] = {
        {plat::PurchaseFailureReason::UserCancelled, "PURCHASE CANCELED", false},
        {plat::PurchaseFailureReason::DuplicateTransaction, "DUPLICATE TRANSACTION", true},
        {plat::PurchaseFailureReason::PaymentDeclined, "OOPS!", true},
    };
    int before = CurrencyController::GetBalance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::string log = CPlayerPrefs::GetString("iap_fail", "");
        store().nextOutcome = plat::Store::Outcome::Fail;
        store().failReason = c.reason;
        Buy(PlacementIAP::LV3);
        auto fail = plat::AnalyticsRecord::Read("purchase_fail").back();
        EXPECT_EQ(fail["params"]["purchase_error"], plat::NameOf(c.reason));
        EXPECT_EQ(fail["params"]["product_id"], "lv3");
        EXPECT_EQ(notices->title, c.title);
        EXPECT_TRUE(notices->panelShown && notices->btnOkShown && !notices->btnCloseShown);
        EXPECT_EQ(CPlayerPrefs::GetString("iap_fail", "") != log, c.logged);
        EXPECT_FALSE(purchaser->_isClickBuyProduct);
        EXPECT_FALSE(Prefs::OnCheckOutIAP());
    }
    EXPECT_EQ(CurrencyController::GetBalance(), before);
    EXPECT_EQ(PurchaseUserValue::GetPayingPredict(), PayingPredict::BUY_CANCEL);

    PurchaseNotices::isConnectedToInternet = [] { return false; };
    Buy(PlacementIAP::LV3);
    EXPECT_EQ(notices->title, "NO INTERNET!");
}

TEST_F(PurchaseFlow, ABuyTapSoonAfterTheShopOpensIsAMistake) {
    PurchaseUserValue::StampShopOpening();
    eng::Clock::Move(eng::TimeSpan::FromSeconds(1));
    purchaser->ClickBuyProduct(PlacementIAP::LV1, false, false);
    EXPECT_TRUE(purchaser->_isClickMistake);
    EXPECT_FALSE(CUtils::GetTapIAPToday());
    // A mistaken tap that fails leaves the segment alone.
    purchaser->IAPButton_ProductPurchaseFAILED(ProductFor("lv1"), plat::PurchaseFailureReason::UserCancelled);
    EXPECT_EQ(PurchaseUserValue::GetPayingPredict(), PayingPredict::NONE);

    eng::Clock::Move(eng::TimeSpan::FromSeconds(2));
    purchaser->ClickBuyProduct(PlacementIAP::LV1, false, false);
    EXPECT_FALSE(purchaser->_isClickMistake);
    EXPECT_TRUE(CUtils::GetTapIAPToday());
}

TEST_F(PurchaseFlow, CustomNameAndClickFieldsOutliveThePurchase) {
    std::string custom = "chest_open_now";
    Buy(PlacementIAP::LV1, false, false, &custom);
    EXPECT_EQ(plat::AnalyticsRecord::Read("purchase_success")[0]["params"]["product_id"], custom);
    EXPECT_EQ(purchaser->_nameItem, custom);
    EXPECT_EQ(purchaser->_placementIAP, PlacementIAP::LV1);
}

TEST_F(PurchaseFlow, OrderIdComesFromTheReceiptOrIsEmpty) {
    plat::StoreProduct p = ProductFor("lv1");
    nlohmann::json data = {{"orderId", "GPA.1234"}};
    nlohmann::json payload = {{"json", data.dump()}, {"signature", "x"}};
    p.receipt = nlohmann::json{{"Store", "GooglePlay"}, {"Payload", payload.dump()}}.dump();
    EXPECT_EQ(Purchaser::GetOrderId(p), "GPA.1234");
    for (const char* broken : {"", "not json", "[1,2]", R"({"Store":"x"})", R"({"Payload":"{\"json\":5}"})",
                               R"({"Payload":7})"}) {
        p.receipt = broken;
        EXPECT_EQ(Purchaser::GetOrderId(p), "") << broken;
    }
}

}  // namespace
