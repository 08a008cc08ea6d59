// Seam until the shop lands: what the stored counters tell the open shop dialog. The shop
// dialog implements ShopCounterLabels; `currentShop` answers the shop when it is the dialog
// manager's current dialog (or a class derived from it), else null. Unset: no shop is open.
#pragma once
#include <functional>

class ShopCounterLabels {
public:
    virtual ~ShopCounterLabels() = default;
    // Each animates its label from the stored count by `delta`.
    virtual void UpdateHintText(int delta) = 0;
    virtual void UpdatePickUpText(int delta) = 0;
    virtual void UpdateFlashText(int delta) = 0;
    virtual void UpdateRocketText(int delta) = 0;
    virtual void UpdateBeeText(int delta) = 0;
};

namespace ShopSeam {
inline std::function<ShopCounterLabels*()> currentShop;
inline ShopCounterLabels* CurrentShop() { return currentShop ? currentShop() : nullptr; }
}  // namespace ShopSeam
