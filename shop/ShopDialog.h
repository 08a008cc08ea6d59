// The shop dialog: a scrolling list of product and bee-pack cards, the header of booster counts
// that count up while purchases land, the free daily scratch card, the way to the free-coins
// video, and the refresh of the sale cards after a purchase.
#pragma once
#include <vector>

#include "foundation/Dialog.h"
#include "shop/PlacementIAP.h"
#include "shop/ShopCounterLabels.h"

namespace eng {
class CanvasGroup;
class ScrollRect;
class Text;
}  // namespace eng
class BeeItemShop;
class CheckImpressionIAP;
class DailyShoppingReward;
class ItemShop;

class ShopDialog : public Dialog, public ShopCounterLabels {
public:
    eng::Handle<eng::ScrollRect> scrollRect;
    eng::Handle<eng::Node> rectContentSize;
    eng::Handle<eng::Node> itemShopSize;
    eng::Handle<DailyShoppingReward> dailyShoppingReward;
    std::vector<eng::Handle<ItemShop>> itemShops;
    std::vector<eng::Handle<BeeItemShop>> beeItemShops;
    eng::Handle<CheckImpressionIAP> checkImpressionIAP;
    eng::Handle<eng::Node> proPack;
    eng::Handle<eng::Text> hintText, flashText, pickUpText, beeText, rocketText;
    eng::Handle<eng::CanvasGroup> headerCanvasGroup;
    bool closeDialog = false;

    void ClickBuyProduct(PlacementIAP placementIAP, bool isSale, bool isRemoveAds);
    void UpdateUI();
    void InitAllPlacement(PlacementIAP placementIAP);
    void UpdateItemList();
    void UpdateHintText(int numHint) override;
    void UpdatePickUpText(int numPickUp) override;
    void UpdateFlashText(int numFlash) override;
    void UpdateBeeText(int numBee) override;
    void UpdateRocketText(int numRocket) override;
    void SetSizeCanvastItem();
    void ScrollToPack3();
    void CloseShopDialog();
    void ShowWatchVideoClick();
    void ShowToastConnectInterNet();
    void Close() override;

    // Tall screens (the iPhone X and "others" ratio classes) get a taller list and detector.
    static bool IsTallScreen();

    std::string TypeName() const override { return "ShopDialog"; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void CountUp(const eng::Handle<eng::Text>& label, int from, int by, int (*stored)());
    void FadeHeader(float from, float to, float seconds);
    void ShowHeaderCloseButton();
};
