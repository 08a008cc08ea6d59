/*
 * Builds the purchase widgets in code and wires them to the components that use them later. The
 * notice panel is created hidden, and its parts are handed to PurchaseNotices as handles. The
 * price functions find a label by its name below a control and attach a component that holds the
 * product id or the discount figures; PriceUnderCaption makes such a label first and then goes
 * through PriceOn. When the needed label is missing, the control is left unchanged.
 */
#include "shop/PurchaseViews.h"

#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/UiKit.h"
#include "shop/DiscountPriceText.h"
#include "shop/PendingPurchase.h"
#include "shop/ShopAnalytics.h"
#include "shop/StorePriceText.h"

using eng::Color;
using eng::Node;
namespace P = UiKit::Palette;

namespace PurchaseViews {

void BuildNotices(PurchaseNotices& notices, Node* layer) {
    if (!layer) return;
    Node* root = Node::Create("PurchaseNotices", layer);
    // Over the loading overlay (order 100), which stays up while a purchase waits.
    UiKit::MakeCanvas(*root, "EffectOnDialog", 110);
    Node* panel = UiKit::FullScreen("PurchaseNoti", root);
    UiKit::AddImage(panel, "", Color(0, 0, 0, 0.35f));
    Node* box = UiKit::Box("Box", panel, {560, 440});
    UiKit::AddImage(box, "panel", P::Panel);
    auto* title = UiKit::TitleOnRibbon(box, "");
    auto* message = UiKit::Label("Message", box, "", 30, {500, 200}, {0, 20});
    // A long message shrinks to fit its 500 by 200 box, with 30 as the upper limit.
    message->resizeTextForBestFit = true;
    message->resizeTextMaxSize = 30;
    // The spinner and both buttons share one spot, so showing two of them together would make them
    // overlap.
    Node* spinner = UiKit::Box("Spinner", box, {70, 70}, {0, -150});
    UiKit::AddImage(spinner, "ring", P::Title)->raycastTarget = false;
    // The buttons hold a handle, not the reference, so a tap after the notices object is gone does
    // nothing.
    auto closeNotice = [h = eng::HandleOf(&notices)] {
        if (auto* n = h.get()) n->OnCloseDialogPurchaseNoti();
    };
    auto* ok = UiKit::MakeButton("OkButton", box, ShopText::Get("ok"), {220, 80}, {0, -150}, P::Green, closeNotice);
    auto* close =
        UiKit::MakeButton("CloseButton", box, ShopText::Get("close"), {220, 80}, {0, -150}, P::Orange, closeNotice);
    notices.dialogPurchaseNoti = panel->handle();
    notices.purchaseFailedTitle = eng::HandleOf(title);
    notices.purchaseFailedMessage = eng::HandleOf(message);
    notices.purchaseBtnOk = eng::HandleOf(ok);
    notices.purchaseBtnClose = eng::HandleOf(close);
    notices.purchaseLoading = spinner->handle();
    notices.confirmParent = layer->handle();
    panel->SetActive(false);
}

void PriceOn(Node* control, const std::string& productId, const std::string& labelName, const std::string& prefix) {
    Node* label = control ? control->FindDeep(labelName) : nullptr;
    auto* text = label ? label->GetComponent<eng::Text>() : nullptr;
    if (!text) return;
    // Meant for one call per label: a second call would add another component that points at the
    // same text.
    auto* price = label->AddComponent<StorePriceText>();
    price->productId = productId;
    price->text = eng::HandleOf(text);
    price->prefix = prefix;
    text->text = prefix + ShopText::Get("loading");
}

void PriceUnderCaption(Node* button, const std::string& productId) {
    Node* caption = button ? button->FindDeep("Text") : nullptr;
    if (!caption) return;
    eng::Vec2 size = button->size();
    // The sizes are shares of the button's height: at a height of 100 the caption moves up 20 with
    // font size 30, and the price sits 22 below the middle with font size 32.
    caption->anchoredPosition = {0, size.y * 0.2f};
    caption->SetSize({size.x - 16, size.y * 0.5f});
    if (auto* t = caption->GetComponent<eng::Text>()) t->fontSize = size.y * 0.3f;
    UiKit::Label("Price", button, "", size.y * 0.32f, {size.x - 16, size.y * 0.45f}, {0, -size.y * 0.22f},
                 Color::White());
    // Finds the label just made by its name, since "Price" is the default label name of PriceOn.
    PriceOn(button, productId);
}

DiscountPriceText* DiscountOn(Node* control, float priceOriginal, float discountPrice, const std::string& labelName) {
    Node* label = control ? control->FindDeep(labelName) : nullptr;
    auto* text = label ? label->GetComponent<eng::Text>() : nullptr;
    if (!text) return nullptr;
    // The price sits on the control itself or on a plate of its own.
    Node* spot = label->parent() == control ? label : label->parent();
    eng::Vec2 at = spot->anchoredPosition;
    float width = spot->size().x;
    // With a spot 60 high at y = 0 the old price sits at 0 + 30 + 18 = 48, just above it.
    auto* old = UiKit::Label("OldPrice", control, "", 24, {width, 32}, {at.x, at.y + spot->size().y / 2 + 18},
                             Color(0.45f, 0.40f, 0.50f, 1));
    // The box hugs the old price, and the line across it is as wide as the price and a little more.
    old->node()->AddComponent<eng::ContentSizeFitter>()->horizontalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
    Node* strike = UiKit::Box("Strike", old->node(), {8, 3});
    // Anchored to both ends of the old price, the line follows its width when the text changes.
    strike->anchorMin = {0, .5f};
    strike->anchorMax = {1, .5f};
    UiKit::AddImage(strike, "", P::Red)->raycastTarget = false;
    auto* discount = control->AddComponent<DiscountPriceText>();
    discount->priceOriginal = priceOriginal;
    discount->discountPrice = discountPrice;
    discount->priceTextDiscount = eng::HandleOf(text);
    discount->priceTextOriginal = eng::HandleOf(old);
    return discount;
}

}  // namespace PurchaseViews
