// Seam until the shop and sales land: what the session keeper asks of the purchase flow, the
// store-sale manager and the shop dialog. Unset hooks read as "absent" or "no".
#pragma once
#include <functional>
#include <string>

namespace SalesSeam {
// Purchaser exists and today's VIP reward is still to be collected.
inline std::function<bool()> purchaserHasColectVipReward;
// IAPSaleManager.CheckTimeSaleOffer: a repeating store-sale pack runs.
inline std::function<bool()> checkTimeSaleOffer;
// ShopDialog.ScrollToPack3 on the open shop.
inline std::function<void()> scrollToPack3;

inline bool HasColectVipReward() { return purchaserHasColectVipReward && purchaserHasColectVipReward(); }
inline bool CheckTimeSaleOffer() { return checkTimeSaleOffer && checkTimeSaleOffer(); }

inline void Reset() {
    purchaserHasColectVipReward = nullptr;
    checkTimeSaleOffer = nullptr;
    scrollToPack3 = nullptr;
}
}  // namespace SalesSeam
