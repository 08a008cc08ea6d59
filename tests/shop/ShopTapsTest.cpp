// The shop as a player uses it: real pointer taps hit its widgets through the UI's hit testing.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectUtil.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CurrencyController.h"
#include "shop/ShopDialog.h"
#include "shop/SpecialDealItem.h"
#include "ShopSceneFixture.h"

namespace {

class ShopTapsTest : public ShopSceneFixture {
protected:
    void SetUp() override {
        // The size is set before the scene is built, so that layout and tap coordinates refer to
        // the same 720 by 1280 screen.
        eng::Screen::SetSize(720, 1280);
        ShopSceneFixture::SetUp();
    }
    // Aims at the node's position converted to screen pixels. Press and release fall in separate
    // frames, so the input code sees both states and a covering widget would take the tap.
    void TapNode(eng::Node* n) {
        eng::Vec2 at = eng::RectUtil::WorldToScreenPoint(n, n->position());
        eng::Input::InjectPointerDown(at.x, at.y);
        Step();
        eng::Input::InjectPointerUp(at.x, at.y);
        Step();
    }
};

TEST_F(ShopTapsTest, TappingTheFreeCoinsTilePaysAndTheBackKeyClosesTheShop) {
    auto* shop = dynamic_cast<ShopDialog*>(Open(DialogType::Shop));
    ASSERT_NE(shop, nullptr);
    StepSeconds(0.5f);
    auto* strip = shop->node()->GetComponentInChildren<SpecialDealShop>();
    ASSERT_NE(strip, nullptr);
    int before = CurrencyController::GetBalance();
    TapNode(strip->adsReward->node());
    EXPECT_EQ(CUtils::NumCollectAdsDeal(), 1);
    // The collection is counted at the tap. The wait lets the coins finish flying, and the balance
    // must then be up by exactly one payment.
    StepSeconds(3.f);
    EXPECT_EQ(CurrencyController::GetBalance(), before + 25);

    eng::Input::InjectKey("escape");
    StepSeconds(0.6f);
    EXPECT_EQ(dialogs->GetShopDialog(), nullptr);
}

}  // namespace
