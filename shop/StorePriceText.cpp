/*
 * Writes a prefix and the store's price into a text, trying again on each update until the store
 * is initialised and finds the product.
 */
#include "shop/StorePriceText.h"

#include "engine/ui/Text.h"
#include "foundation/MyLog.h"
#include "platform/store/Store.h"
#include "shop/ShopAnalytics.h"

std::string StorePriceText::PriceNow() {
    const plat::Store& store = plat::Store::Instance();
    const plat::StoreProduct* product = store.IsInitialized() ? store.Find(productId) : nullptr;
    if (product && !product->definition.localizedPriceString.empty()) return product->definition.localizedPriceString;
    // An absent product counts as missing only after initialisation; before that the lookup isn't
    // even tried. The flag matters because Update keeps calling this while the product isn't
    // found.
    if (store.IsInitialized() && !missingLogged_) {
        missingLogged_ = true;
        MyLog::LogWarning("[IAP] the store sells no \"" + productId + "\": its price stays unknown");
    }
    return ShopText::Get("loading");
}

void StorePriceText::Start() {
    if (!text) text = eng::HandleOf(node()->GetComponent<eng::Text>());
    Write();
}

void StorePriceText::Update() {
    if (!written_) Write();
}

void StorePriceText::Write() {
    auto* label = text.get();
    if (!label) return;
    label->text = prefix + PriceNow();
    const plat::Store& store = plat::Store::Instance();
    written_ = store.IsInitialized() && store.Find(productId);
}
