// The shop dialog. Its screen arrives with the shop; the dialog manager already asks for it by
// type, and the stored booster counts already tell it to update its labels.
#pragma once
#include "foundation/Dialog.h"
#include "shop/ShopCounterLabels.h"

class ShopDialog : public Dialog, public ShopCounterLabels {
public:
    std::string TypeName() const override { return "ShopDialog"; }
    void UpdateHintText(int) override {}
    void UpdatePickUpText(int) override {}
    void UpdateFlashText(int) override {}
    void UpdateRocketText(int) override {}
    void UpdateBeeText(int) override {}
};
