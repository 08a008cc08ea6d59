// The remove-ads offer: buys remove-ads, or tells the player ads are already removed.
#pragma once
#include "foundation/Dialog.h"

class RemoveAdsDialog : public Dialog {
public:
    eng::Handle<eng::Node> _btnBuyRemoveAds;
    eng::Handle<eng::Node> posMoveGold;

    void ClickBuyProduct();
    void TurnOffButtonRemoveAds();
    void ShowToatRemoveAdsSuccess();
    void InitGoldMoveCoin();
    void ShowToastConnectInterNet();

    std::string TypeName() const override { return "RemoveAdsDialog"; }

protected:
    void Start() override;
};
