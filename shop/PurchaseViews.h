// Views of the purchase flow built in code: the notice panel (processing, pending and failure
// notices) on the app-wide layer, the store's price on a buy control, and the struck full price
// beside a discounted one.
#pragma once
#include <string>

class PurchaseNotices;
class DiscountPriceText;
namespace eng {
class Node;
}

namespace PurchaseViews {
// Builds the notice panel under `layer` (above the loading overlay) and points `notices` at its
// widgets; the confirmation dialogs of pending purchases are made under the same layer.
void BuildNotices(PurchaseNotices& notices, eng::Node* layer);
// The store's price of `productId` on the control's price text (named `label`, found anywhere
// below it: a card's "Price", a button's caption "Text"); `prefix` goes before the price.
void PriceOn(eng::Node* control, const std::string& productId, const std::string& label = "Price",
             const std::string& prefix = "");
// A button whose caption says what it buys ("10 SPINS FOR"): the caption moves up and the store's
// price of `productId` goes under it.
void PriceUnderCaption(eng::Node* button, const std::string& productId);
// A struck-through full price above the control's price text: the store price times
// original / discount.
DiscountPriceText* DiscountOn(eng::Node* control, float priceOriginal, float discountPrice,
                              const std::string& label = "Price");
}  // namespace PurchaseViews
