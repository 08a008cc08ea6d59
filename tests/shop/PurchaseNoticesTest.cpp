// What a player sees of a purchase that is not simply granted: the notice panel with each
// notice's texts and buttons, and the confirmation dialog that shows the product it grants.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Selectable.h"
#include "foundation/CurrencyController.h"
#include "foundation/Prefs.h"
#include "shop/ItemShop.h"
#include "shop/PurchaseViews.h"
#include "ShopSceneFixture.h"

namespace {

class PurchaseNoticesView : public ShopSceneFixture {
protected:
    void SetUp() override {
        ShopSceneFixture::SetUp();
        layer = eng::Node::Create("Layer");
        PurchaseViews::BuildNotices(*notices, layer);
        notices->confirmParent = layer->handle();
        Step();
    }
    static bool Shown(const eng::Handle<eng::Button>& b) { return b && b->node()->activeInHierarchy(); }
    PurchasePendingDialog* Dialog() const { return dynamic_cast<PurchasePendingDialog*>(notices->confirmDialog.get()); }

    eng::Node* layer = nullptr;
};

TEST_F(PurchaseNoticesView, ThePanelShowsEachNoticeWithItsButtons) {
    struct Case {
        const char* name;
        std::function<void(PurchaseNotices&)> show;
        const char* title;
        bool ok, close, spinner;
    };
    const Case cases[] = {
        {"processing", [](PurchaseNotices& n) { n.ShowDialogPurchaseNotiPending(); }, "TRANSACTION PENDING", false,
         false, true},
        {"pending", [](PurchaseNotices& n) { n.ShowDialogPurchaseNoti("ExistingPurchasePending"); },
         "TRANSACTION PENDING", false, true, false},
        {"cancelled", [](PurchaseNotices& n) { n.ShowDialogPurchaseNoti("UserCancelled"); }, "PURCHASE CANCELED", true,
         false, false},
        {"declined", [](PurchaseNotices& n) { n.ShowDialogPurchaseNoti("PaymentDeclined"); }, "OOPS!", true, false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.show(*notices);
        StepSeconds(0.4f);
        ASSERT_TRUE(notices->dialogPurchaseNoti->activeInHierarchy());
        EXPECT_EQ(Text(notices->purchaseFailedTitle), c.title);
        EXPECT_EQ(Text(notices->purchaseFailedMessage), notices->message);
        EXPECT_FALSE(notices->message.empty());
        EXPECT_EQ(Shown(notices->purchaseBtnOk), c.ok);
        EXPECT_EQ(Shown(notices->purchaseBtnClose), c.close);
        EXPECT_EQ(notices->purchaseLoading->activeInHierarchy(), c.spinner);
        EXPECT_NEAR(notices->dialogPurchaseNoti->GetChild(0)->localScale.x, 1.f, 1e-3) << "the box has popped up";
        if (c.ok) notices->purchaseBtnOk->onClick.Raise();
        if (c.close) notices->purchaseBtnClose->onClick.Raise();
        if (c.ok || c.close) {
            EXPECT_FALSE(notices->dialogPurchaseNoti->activeInHierarchy());
        }
        notices->OnCloseDialogPurchaseNoti();
    }
}

TEST_F(PurchaseNoticesView, TheConfirmationShowsThePendingProductAndClaimsItOnce) {
    struct Case {
        const char* suffix;
        const char* card;   // the one card shown
        const char* label;  // one of its labels and what it reads
        const char* reads;
        int coins;
    };
    const Case cases[] = {
        {"lv2", "Card1", "Gold", "x1650", 1650},
        {"beepack2", "Bee24", "Num", "x100", 0},
        {"dailydeal3", "Goods", "Hint", "x4", 0},  // sold by no card: shown by its goods
        {"sale2", "Goods", "Gold", "x60000", 60000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suffix);
        PurchasePendingDialog* dialog = notices->ShowDialogConfirmProductPending(ProductFor(c.suffix));
        ASSERT_NE(dialog, nullptr);
        StepSeconds(0.6f);
        eng::Node* cards = dialog->node()->FindDeep("Cards");
        std::vector<std::string> shown;
        for (const auto& child : cards->children())
            if (child->activeSelf()) shown.push_back(child->name);
        ASSERT_EQ(shown, std::vector<std::string>{c.card});
        eng::Node* label = cards->FindDeep(c.card)->FindDeep(c.label);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetComponent<eng::Text>()->text, c.reads);

        int before = CurrencyController::GetBalance();
        dialog->claimButton->onClick.Raise();
        dialog->claimButton->onClick.Raise();
        EXPECT_EQ(CurrencyController::GetBalance() - before, c.coins);
        StepSeconds(1.2f);
        EXPECT_EQ(Dialog(), nullptr) << "closed after its claim";
    }
}

}  // namespace
