// The automatic sale dialog: the running sale packs as shop cards, sized to the cards it shows.
#pragma once
#include <vector>

#include "foundation/Dialog.h"
#include "shop/PlacementIAP.h"

namespace eng {
class Button;
class CanvasGroup;
class ScrollRect;
class Text;
}  // namespace eng
class CheckImpressionIAP;
class ItemShop;

class SaleDialog : public Dialog {
public:
    // Up to maxHeight the panel is fitted to baseHeight plus its cards; beyond that the list
    // scrolls.
    static constexpr float maxHeight = 850, baseHeight = 90;

    std::vector<eng::Handle<ItemShop>> itemSales;
    eng::Handle<eng::ScrollRect> scrollRect;
    eng::Handle<eng::CanvasGroup> background;
    eng::Handle<eng::Node> backgroundRect;
    eng::Handle<eng::Button> closeButton;
    eng::Handle<CheckImpressionIAP> checkImpression;
    eng::Handle<eng::Text> titleTextPro;

    // Sum of the shown cards' heights, each with 5 added. Start resets it before AddCard adds to
    // it.
    float contentHeight = 0;
    // The last card that stayed active after its Init. Empty when none did, and FitPanel then
    // leaves the panel's size alone.
    eng::Handle<ItemShop> lastVisible;

    void ClickBuyProduct(PlacementIAP placementIAP, bool isRemoveAds);
    void UpdateUI();
    void Close() override;

    std::string TypeName() const override { return "SaleDialog"; }

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void AddCard(ItemShop* card);
    void FitPanel();
};
