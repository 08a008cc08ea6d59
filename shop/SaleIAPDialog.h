// The single-offer sale dialogs (starter kit, double coins, special, remove-ads, super and
// biggest sale): the offer's texts by dialog type, a countdown that closes the dialog when its
// sale ends, and the buy button.
#pragma once
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "foundation/Dialog.h"
#include "shop/PlacementIAP.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

class SaleIAPDialog : public Dialog {
public:
    PlacementIAP placementIAP = PlacementIAP::PACK1;
    bool isSale = false;
    bool hasCountDownTime = false;
    eng::Handle<eng::Text> textTime;
    eng::Handle<eng::Image> bgImage;
    eng::Handle<eng::Node> timeBlock;
    eng::Handle<eng::Text> valueGoldText, valueGoldSaleText, labelSaleTxt, goldRemoveAdsText;
    eng::Handle<eng::Node> bg_200, bg_400;
    eng::Handle<eng::Text> hintText, pickUpText, flashText, beeText, priceText, labelSale;
    eng::Handle<eng::Image> borderBox;
    eng::Handle<eng::Text> rewardText1, rewardText2, rewardText3;
    std::vector<eng::Handle<eng::Node>> options;
    eng::Handle<eng::Node> posMoveGold;

    void ClickBuyProduct();
    static std::string FormatTimeEndEndLess(eng::TimeSpan span);
    void InitGoldMoveCoin();
    void ShowToastConnectInterNet();
    void Close() override;

    std::string TypeName() const override { return "SaleIAPDialog"; }

protected:
    void Start() override;

private:
    void FillTexts();
    void CountDown();
};
