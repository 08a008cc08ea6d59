/*
 * Runs purchases with live engine systems, where coin flights and dialogs take time. Goods have to
 * be stored as soon as the purchase is processed, with the flight's landing raising only the
 * daily-deal event. The second half checks when a purchase closes the sale dialog that is open at
 * that moment. Each test calls the purchaser, then steps time to separate what happens at once
 * from what happens later.
 */
#include <gtest/gtest.h>

#include "engine/Systems.h"
#include "engine/Time.h"
#include "engine/audio/Audio.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/MonoUtils.h"
#include "foundation/Prefs.h"
#include "shop/SaleIAPDialog.h"
#include "shop/ShopDialog.h"
#include "ShopFixture.h"

namespace {

// The shop fixture with the engine systems and the coin-flight service, as in a running scene.
class ShopScene : public ShopFixture {
protected:
    // Tweens, UI state and the time scale are reached through statics and outlive a single test,
    // so they are reset here. The systems are installed before the base fixture builds the game on
    // top of them.
    void SetUp() override {
        eng::Tweens::Clear();
        eng::UiSystem::Reset();
        eng::InstallSystems();
        eng::Audio::Init(eng::AudioMode::Silent);
        eng::Time::timeScale = 1.f;
        ShopFixture::SetUp();
        utils = eng::Node::Create("MonoUtils")->AddComponent<MonoUtils>();
        card = eng::Node::Create("Card");
    }
    // Tweens go last, after the base fixture has taken down the game whose nodes they may be
    // moving.
    void TearDown() override {
        ShopFixture::TearDown();
        eng::Tweens::Clear();
    }
    MonoUtils* utils = nullptr;
    eng::Node* card = nullptr;
};

// Bought goods are stored with the purchase; a flight only shows them (the deal's tile turns done
// when it lands).
TEST_F(ShopScene, FlownPurchasesAreStoredBeforeTheFlightLands) {
    int raised = 0;
    Purchaser::OnDailyDealPurchase.Subscribe([&] { ++raised; });
    // Gives the flight an end point. The handle matters later, when the card is destroyed and the
    // handle is left without a node.
    purchaser->posMoveGold = eng::Handle<eng::Node>(card);
    int hints = Prefs::numHint();
    purchaser->ProductPurchased(ProductFor("dailydeal3"), false);
    EXPECT_EQ(Prefs::numHint() - hints, 4);
    EXPECT_TRUE(CUtils::IsBuyIAPDeal());
    EXPECT_EQ(raised, 0);
    StepSeconds(3.f);
    EXPECT_EQ(Prefs::numHint() - hints, 4);
    EXPECT_EQ(raised, 1);

    // Taken after the deal has landed, so the sums below hold only the two coin packs.
    int before = CurrencyController::GetBalance();
    Buy(PlacementIAP::LV3);
    EXPECT_EQ(CurrencyController::GetBalance() - before, 3600) << "credited as the flight starts";
    StepSeconds(4.f);
    EXPECT_EQ(CurrencyController::GetBalance() - before, 3600) << "and not again when it lands";

    // With the flight's target gone, the coins must still be credited: 3600 + 300 = 3900.
    card->Destroy();
    Step();
    Buy(PlacementIAP::LV1);
    EXPECT_EQ(CurrencyController::GetBalance() - before, 3900);
}

TEST_F(ShopScene, AnOpenSaleDialogClosesLaterOnlyForGoldPurchasers) {
    auto* dialogs = game->AddComponent<DialogController>();
    auto openSale = [&] {
        auto* sale = eng::Node::Create("SaleIAPDialog")->AddComponent<SaleIAPDialog>();
        // Registers the dialog as the controller's current one and marks it as showing by hand,
        // because it never goes through the normal opening path.
        dialogs->current = eng::Handle<Dialog>(static_cast<Dialog*>(sale));
        sale->isShowing = true;
        return sale;
    };
    // Closed: not showing any more, or already gone.
    auto closed = [](const eng::Handle<eng::Component>& h) {
        auto* d = dynamic_cast<Dialog*>(h.get());
        return !d || !d->IsShowing();
    };
    eng::Handle<eng::Component> sale(static_cast<eng::Component*>(openSale()));
    purchaser->ProductPurchased(ProductFor("doublegold"), false);
    // The two steps bracket the delayed close: still open at 1.9 s, closed by 2.2 s.
    StepSeconds(1.9f);
    EXPECT_FALSE(closed(sale));
    StepSeconds(0.3f);
    EXPECT_TRUE(closed(sale));

    sale = eng::Handle<eng::Component>(static_cast<eng::Component*>(openSale()));
    // No time is stepped before the check, so for this product the dialog has to close inside the
    // call.
    purchaser->ProductPurchased(ProductFor("lv1"), false);
    EXPECT_TRUE(closed(sale));
}

}  // namespace
