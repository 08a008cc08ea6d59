// A payment is granted exactly once, whatever moment the app dies at: the goods and the
// transaction id are saved together before the store hears the purchase is done, and a start
// grants (through the confirmation dialog) only what the store holds and nobody recorded.
#include <gtest/gtest.h>

#include "engine/Files.h"
#include "foundation/CurrencyController.h"
#include "foundation/Prefs.h"
#include "ShopFixture.h"

namespace {

class ExactlyOnce : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        prefsFile = dir / "prefs.db";
        eng::PrefStore::Open(prefsFile);
        CPlayerPrefs::Save();
    }
    // The app dies: what it had not saved is lost; the store keeps its own file.
    void Crash() {
        game->DestroyImmediate();
        eng::PrefStore::ResetForTests();
        eng::PrefStore::Open(prefsFile);
        PrefsSettings::ReloadForTests();
        ConfigController::ResetCursorCache();
        StartGame();
        Step();
    }
    PurchasePendingDialog* Dialog() const { return dynamic_cast<PurchasePendingDialog*>(notices->confirmDialog.get()); }
    std::string StoreFile() const { return eng::Files::ReadFile(dir / "store.json").value_or(""); }
    const plat::StoreProduct& Lv(int n) const { return *store().Find(ProductCatalogue::ProductId("lv" + std::to_string(n))); }

    std::filesystem::path prefsFile;
};

TEST_F(ExactlyOnce, ACrashAnywhereInAPurchaseGrantsItOnce) {
    enum class At { AfterThePayment, AfterTheGrantWasSaved, AfterTheStoreFinished };
    const std::pair<At, bool> cases[] = {
        {At::AfterThePayment, true},        // paid, never heard of: offered for a claim
        {At::AfterTheGrantWasSaved, false},  // granted and saved, not finished: only finished
        {At::AfterTheStoreFinished, false},
    };
    int rounds = 0;
    for (const auto& [at, claimed] : cases) {
        SCOPED_TRACE(int(at));
        int before = CurrencyController::GetBalance();
        Click(PlacementIAP::LV1);
        std::string paid = StoreFile();  // the transaction is open in the store's file
        if (at != At::AfterThePayment) StepSeconds(1.f);
        if (at == At::AfterTheGrantWasSaved) {
            ASSERT_TRUE(eng::Files::WriteFile(dir / "store.json", paid));
        }
        Crash();
        EXPECT_EQ(Dialog() != nullptr, claimed);
        if (Dialog()) Dialog()->OnClaimClick();
        EXPECT_EQ(CurrencyController::GetBalance() - before, 300);
        EXPECT_FALSE(Lv(1).hasReceipt) << "the transaction is finished";
        EXPECT_EQ(store().Charged(Lv(1).definition.id), ++rounds);

        Crash();
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_EQ(CurrencyController::GetBalance() - before, 300);
    }
    EXPECT_EQ(CPlayerPrefs::GetString(Purchaser::PREF_GRANTED, ""), "[]") << "no id is kept once finished";
}

TEST_F(ExactlyOnce, CrashAfterPayStopsTheAppAndTheNextStartOffersThePurchase) {
    int crashed = 0;
    store().crash = [&] { ++crashed; };
    ASSERT_TRUE(store().SetOutcome("crash-after-pay"));
    int before = CurrencyController::GetBalance();
    Click(PlacementIAP::LV2);
    EXPECT_EQ(crashed, 1);
    Crash();
    ASSERT_NE(Dialog(), nullptr);
    Dialog()->OnClaimClick();
    Dialog()->OnClaimClick();
    EXPECT_EQ(CurrencyController::GetBalance() - before, 1650);
    EXPECT_EQ(Count("purchase_success"), 1u);
}

TEST_F(ExactlyOnce, ADeferredPurchaseSurvivesARestartAndIsGrantedOnceOnClaim) {
    ASSERT_TRUE(store().SetOutcome("pending"));
    int before = CurrencyController::GetBalance();
    Click(PlacementIAP::LV3);
    StepSeconds(1.f);
    EXPECT_TRUE(purchaser->_isClickBuyProduct) << "still waiting";
    Crash();
    EXPECT_EQ(store().DeferredCount(), 1);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(store().ReleasePending(), 1);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(CurrencyController::GetBalance(), before) << "nothing before the claim";
    Dialog()->OnClaimClick();
    EXPECT_EQ(CurrencyController::GetBalance() - before, 3600);
    Crash();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(CurrencyController::GetBalance() - before, 3600);
}

TEST_F(ExactlyOnce, AProductWithAnOpenTransactionIsNotSoldTwice) {
    ASSERT_TRUE(store().SetOutcome("open"));
    int before = CurrencyController::GetBalance();
    Click(PlacementIAP::LV2);
    StepSeconds(181.f);  // never reported: the pending notice can be closed
    ASSERT_TRUE(notices->panelShown && notices->btnCloseShown);
    notices->OnCloseDialogPurchaseNoti();

    ASSERT_TRUE(store().SetOutcome("succeed"));
    Buy(PlacementIAP::LV2);
    EXPECT_EQ(notices->title, "DUPLICATE TRANSACTION");
    EXPECT_EQ(CurrencyController::GetBalance(), before);
    EXPECT_EQ(store().Charged(Lv(2).definition.id), 1);

    purchaser->SweepStoreProducts();  // the return to the game offers the open one
    ASSERT_NE(Dialog(), nullptr);
    Dialog()->OnClaimClick();
    EXPECT_EQ(CurrencyController::GetBalance() - before, 1650);
}

TEST_F(ExactlyOnce, TheStoresOwnReportAndAClaimOfTheSamePurchaseGrantOnce) {
    int before = CurrencyController::GetBalance();
    Click(PlacementIAP::LV1);
    purchaser->SweepStoreProducts();  // a return to the game while the payment runs
    EXPECT_EQ(Dialog(), nullptr) << "its report is on the way";

    purchaser->ShowDialogConfirmProductPending(Lv(1));
    ASSERT_NE(Dialog(), nullptr);
    StepSeconds(1.f);  // the report arrives while the click still waits: granted at once
    EXPECT_EQ(CurrencyController::GetBalance() - before, 300);
    Dialog()->OnClaimClick();
    EXPECT_EQ(CurrencyController::GetBalance() - before, 300);
    EXPECT_EQ(Count("purchase_success"), 1u);
}

TEST(StoreOutcome, TheSettingsWordsChooseWhatAPaymentDoes) {
    using O = plat::Store::Outcome;
    using R = plat::PurchaseFailureReason;
    struct Case {
        const char* word;
        bool known;
        O outcome;
        R reason;
    };
    const Case cases[] = {
        {"succeed", true, O::Succeed, R::UserCancelled},
        {"fail", true, O::Fail, R::PaymentDeclined},
        {"cancel", true, O::Fail, R::UserCancelled},
        {"pending", true, O::Pending, R::UserCancelled},
        {"open", true, O::Open, R::UserCancelled},
        {"crash-after-pay", true, O::CrashAfterPay, R::UserCancelled},
        {"Fail", false, O::Succeed, R::UserCancelled},
        {"", false, O::Succeed, R::UserCancelled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        plat::Store s;
        EXPECT_EQ(s.SetOutcome(c.word), c.known);
        EXPECT_EQ(s.nextOutcome, c.outcome);
        EXPECT_EQ(s.failReason, c.reason);
    }
}

}  // namespace
