// The purchase analytics and the player's purchase value that the purchase flow reports: the
// checkout, success and failure events with their stored open checkout, and the purchase count,
// revenue and paying segment of the player. Kept here until the analytics layer carries them.
#pragma once
#include <string>

namespace PurchaseAnalytics {

// The sale placement remembered from the last item view; the buy click copies it.
std::string& SalePlacementIAP();

// Stores the open checkout and sends "begin_checkout".
void BeginCheckout(const std::string& itemName, const std::string& salePlacement, const std::string& promotion);
// Clears the open checkout and sends "purchase_success".
void InAppPurchase(const std::string& itemName, const std::string& salePlacement, const std::string& promotion,
                   int purchaseNo, const std::string& orderId, float price, const std::string& currency);
// Clears the open checkout, sends "purchase_fail" and logs every reason but "UserCancelled" to "iap_fail".
void PurchaseFail(const std::string& itemName, const std::string& salePlacement, const std::string& promotion,
                  const std::string& error);
void RestorePurchase();
// A parameterless event.
void SendEvent(const std::string& eventName);

}  // namespace PurchaseAnalytics

namespace PurchaseUserValue {

enum class PayingPredict { NONE = 0, BUY_CANCEL = 1, BUY_CONSUME = 2, BUY_NON_CONSUME = 3, BUY_BOTH = 4 };

PayingPredict GetPayingPredict();  // stored values outside 1..4 read as NONE
void SetPayingPredict(PayingPredict value);
int NumberOfInAppPurchases();
void SetNumberOfInAppPurchases(int value);
float TotalRevIAP();
void SetTotalRevIAP(float value);

// Stamps the buy tap; true when it came within 2 s of the shop opening and the shop was not
// opened from the hint button. The shop writes the opening moment and the hint flag.
bool IsUserIAPClickMistake();
// The shop was opened from the hint button (the hint button sets it; leaving the shop clears it).
bool IsHintClickShowShop();
void SetHintClickShowShop(bool value);
// The shop's opening moment, stamped when it starts while the hint flag is set.
void StampShopOpening();
void ResetForTests();

}  // namespace PurchaseUserValue
