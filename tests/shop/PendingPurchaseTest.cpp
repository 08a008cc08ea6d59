/*
 * Follows payments that do not finish at once: deferred by the store, left open when the app
 * closes, or owned without the game knowing. A test picks the store's outcome, clicks a product,
 * then releases the payment or restarts the game. Depending on the moment, the goods are granted
 * directly or offered in a confirmation dialog that pays on claim. Transaction ids kept in Prefs
 * and the open-checkout flag carry the state across a restart, and the sweep after the start acts
 * on them.
 */
#include <gtest/gtest.h>

#include "foundation/CUtilsPrefs.h"
#include "foundation/CurrencyController.h"
#include "foundation/Prefs.h"
#include "ShopFixture.h"

namespace {

class PendingPurchases : public ShopFixture {
protected:
    // Null both when no confirmation is open and when the open one is of another type, so a null
    // check covers the two cases.
    PurchasePendingDialog* Dialog() const {
        return dynamic_cast<PurchasePendingDialog*>(notices->confirmDialog.get());
    }
    // Parses the saved record rather than reading the purchaser's own copy, so the tests see what
    // the next run would load.
    std::vector<std::string> StoredIds() const {
        TransactionIdPending r;
        TransactionIdPending::FromJson(Prefs::TransactionIdPending(), r);
        return r.transactionIds;
    }
};

TEST_F(PendingPurchases, LateCompletionAfterTheProcessingNoticeGoesToTheConfirmation) {
    store().nextOutcome = plat::Store::Outcome::Pending;
    int before = CurrencyController::GetBalance();
    Click(PlacementIAP::LV1);
    // The processing notice is due between 14 s and 15.5 s after the click. The two steps check
    // both sides of that limit.
    StepSeconds(14.f);
    EXPECT_FALSE(notices->panelShown);
    StepSeconds(1.5f);
    EXPECT_TRUE(notices->HasShowPurchaseNotiPending());
    EXPECT_TRUE(notices->panelShown && notices->spinnerShown);
    EXPECT_FALSE(notices->btnOkShown || notices->btnCloseShown);
    EXPECT_EQ(notices->title, "TRANSACTION PENDING");
    EXPECT_EQ(notices->message, "We are processing your transaction. Please wait a moment and do not exit the game.");

    // Releasing the payment while the processing notice is up only opens the confirmation. The
    // balance stays as it was until the claim.
    ASSERT_EQ(store().ReleasePending(), 1);
    EXPECT_EQ(CurrencyController::GetBalance(), before);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_FALSE(notices->panelShown);

    Dialog()->OnClaimClick();
    // A second claim must add neither coins nor another purchase_success event.
    Dialog()->OnClaimClick();
    EXPECT_EQ(CurrencyController::GetBalance() - before, 300);
    EXPECT_EQ(Count("purchase_success"), 1u);
    EXPECT_FALSE(notices->HasShowPurchaseNotiPending());
    // 200 s runs past both the 15 s and the three-minute notice, so a timer that survived the
    // grant would show the panel here.
    StepSeconds(200.f);  // the waiting notices were cancelled by the grant
    EXPECT_FALSE(notices->panelShown);
    EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(PendingPurchases, CompletionBeforeTheNoticeIsGrantedAtOnce) {
    store().nextOutcome = plat::Store::Outcome::Pending;
    int before = CurrencyController::GetBalance();
    Click(PlacementIAP::LV1);
    // At 4 s no notice has been shown yet, so the result counts as the answer to the click and
    // needs no confirmation.
    StepSeconds(4.f);
    store().ReleasePending();
    EXPECT_EQ(CurrencyController::GetBalance() - before, 300);
    EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(PendingPurchases, AfterThreeMinutesThePendingNoticeCanBeClosedAndALateResultIsGranted) {
    store().nextOutcome = plat::Store::Outcome::Pending;
    int before = CurrencyController::GetBalance();
    Click(PlacementIAP::LV1);
    // One second past the three-minute limit. The processing state has ended by now, which is why
    // the late result below is granted directly instead of opening the confirmation.
    StepSeconds(181.f);
    EXPECT_FALSE(notices->HasShowPurchaseNotiPending());
    EXPECT_TRUE(notices->panelShown && notices->btnCloseShown && !notices->btnOkShown);
    EXPECT_EQ(notices->message.find("We are still processing"), 0u);
    store().ReleasePending();
    EXPECT_EQ(CurrencyController::GetBalance() - before, 300);
    EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(PendingPurchases, APurchaseInterruptedByTheAppClosingIsOfferedOnTheNextRun) {
    store().nextOutcome = plat::Store::Outcome::Open;
    int before = CurrencyController::GetBalance();
    Click(PlacementIAP::LV4);
    EXPECT_TRUE(Prefs::OnCheckOutIAP());

    // The restart alone sweeps nothing. The following step lets the new purchaser find the open
    // transaction, store its id and show the dialog.
    Restart();
    Step();
    ASSERT_EQ(StoredIds().size(), 1u);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Count("purchase_fail"), 0u);  // a pending purchase was found: no "AppExit"
    EXPECT_EQ(CurrencyController::GetBalance(), before);

    Dialog()->OnClaimClick();
    EXPECT_EQ(CurrencyController::GetBalance() - before, 7800);
    EXPECT_TRUE(StoredIds().empty());

    // A second restart proves that the claim finished the transaction: no new offer, and the gain
    // stays at 7800.
    Restart();
    Step();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(CurrencyController::GetBalance() - before, 7800);
}

TEST_F(PendingPurchases, AnOpenCheckoutWithNothingPendingIsReportedOnceAsAppExit) {
    store().nextOutcome = plat::Store::Outcome::Pending;  // deferred: nothing paid before the app closed
    Click(PlacementIAP::LV1);
    Restart();
    Step();
    auto fails = plat::AnalyticsRecord::Read("purchase_fail");
    ASSERT_EQ(fails.size(), 1u);
    EXPECT_EQ(fails[0]["params"]["purchase_error"], "AppExit");
    EXPECT_EQ(fails[0]["params"]["product_id"], "lv1");
    EXPECT_FALSE(Prefs::OnCheckOutIAP());
    // The first report cleared the checkout flag, so another sweep and three more frames must not
    // send a second event.
    purchaser->SweepStoreProducts();
    Step(3);
    EXPECT_EQ(Count("purchase_fail"), 1u);
}

TEST_F(PendingPurchases, TwoPendingProductsAreOfferedOneAfterTheOther) {
    store().nextOutcome = plat::Store::Outcome::Open;
    Click(PlacementIAP::LV1);
    Click(PlacementIAP::LV2);
    // Read after both clicks, since open transactions have granted nothing so far.
    int before = CurrencyController::GetBalance();
    Restart();
    Step();
    EXPECT_EQ(StoredIds().size(), 2u);
    ASSERT_NE(Dialog(), nullptr);
    Dialog()->OnClaimClick();
    int first = CurrencyController::GetBalance() - before;
    purchaser->SweepStoreProducts();  // the return to the app
    ASSERT_NE(Dialog(), nullptr);
    Dialog()->OnClaimClick();
    // Either product may be offered first, so the first claim is 300 or 1650. Only the total is
    // fixed: 300 + 1650 = 1950.
    EXPECT_TRUE(first == 300 || first == 1650);
    EXPECT_EQ(CurrencyController::GetBalance() - before, 1950);
    EXPECT_TRUE(StoredIds().empty());
}

TEST_F(PendingPurchases, OwnedRemoveAdsIsRestoredBySweep) {
    Buy(PlacementIAP::REMOVE_ADS_IN_SHOP, false, true);
    ASSERT_TRUE(CUtils::IsAdsRemoved());
    // The baseline is taken after the purchase, so the later counts show only what the restores
    // add.
    size_t successes = Count("purchase_success");

    // A reinstall keeps the store's receipt but not the flag.
    CUtils::SetRemoveAds(false);
    Restart();
    Step();
    EXPECT_TRUE(CUtils::IsAdsRemoved());
    EXPECT_EQ(Count("purchase_success"), successes + 1);

    CUtils::SetRemoveAds(false);
    Restart();
    // Set between the restart and the step, so the flag is in place when the sweep runs. For a new
    // user the restore is logged as restore_purchase, and purchase_success stays at the count from
    // the previous round.
    ConfigController::instance->IsNewUser = true;
    Step();
    EXPECT_TRUE(CUtils::IsAdsRemoved());
    EXPECT_EQ(Count("purchase_success"), successes + 1);
    EXPECT_EQ(Count("restore_purchase"), 1u);
}

TEST_F(PendingPurchases, NothingIsSweptUntilTheStoreIsReady) {
    Prefs::FirstSubVip(false);  // a VIP player, whose VIP coins wait for the record
    // Passing false leaves the store uninitialized, so the test decides when it becomes ready.
    Restart(false);
    auto toast = eng::Node::Create("StoreLoading");
    game->AddComponent<CheckToastIAP>()->toast = eng::Handle<eng::Node>(toast);
    Step(3);
    EXPECT_FALSE(purchaser->FetchDone());
    EXPECT_TRUE(toast->activeSelf());
    EXPECT_FALSE(purchaser->HasColectVipReward());  // no record before the first sweep

    // Once the store is ready, two frames are enough for the sweep to finish, the loading toast to
    // hide and the VIP record to exist.
    store().Initialize(Purchaser::StoreCatalogue());
    Step(2);
    EXPECT_TRUE(purchaser->FetchDone());
    EXPECT_FALSE(toast->activeSelf());
    EXPECT_TRUE(purchaser->HasColectVipReward());
}

TEST_F(PendingPurchases, UnreadableStoredRecordsStartEmpty) {
    Prefs::TransactionIdPending("{broken");
    purchaser->InitProductPending();
    EXPECT_TRUE(purchaser->_transactionIdPending.transactionIds.empty());
    // Valid JSON of the wrong shape, a string where a list belongs, has to end like broken text:
    // with no ids.
    Prefs::TransactionIdPending(R"({"transactionIds":"x"})");
    purchaser->InitProductPending();
    EXPECT_TRUE(purchaser->_transactionIdPending.transactionIds.empty());
    // A good record loads after the two bad ones, so a failed read leaves nothing behind that
    // blocks the next.
    Prefs::TransactionIdPending(R"({"transactionIds":["a","b"]})");
    purchaser->InitProductPending();
    EXPECT_TRUE(purchaser->_transactionIdPending.ContainId("b"));
    EXPECT_FALSE(purchaser->_transactionIdPending.ContainId("c"));

    // The store's own receipts file, broken, loses nothing else and starts with no receipts.
    ASSERT_TRUE(eng::Files::WriteFile(eng::Files::DataDir() / "store.json", R"({"serial":"x","receipts":5})"));
    Restart();
    Step();
    EXPECT_TRUE(store().IsInitialized());
    EXPECT_EQ(Dialog(), nullptr);
}

}  // namespace

namespace {

TEST_F(PendingPurchases, ThePurchaserStartsTheStoreWhenNobodyElseDid) {
    // Restart(false) does not start the store and the test does not either, so only the
    // purchaser's own start can make it ready.
    Purchaser::initializeStoreOnStart = true;
    Restart(false);
    Step(2);
    EXPECT_TRUE(store().IsInitialized());
    EXPECT_TRUE(purchaser->FetchDone());
}

}  // namespace
