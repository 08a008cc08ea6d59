/*
 * Sends the analytics events of a purchase and keeps the buyer's figures in preferences.
 * BeginCheckout raises the stored open-checkout flag and saves the item, promotion and placement
 * beside it. InAppPurchase and PurchaseFail lower the flag before they send their event, and the
 * three share one base set of parameters. The second namespace stores the paying segment, count
 * and revenue, and judges a buy tap by two variables that live only in memory.
 */
#include "shop/ProductAnalytics.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/CUtilsTime.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "online/FirebaseAnalyticsController.h"
#include "platform/analytics/AnalyticsRecord.h"
#include "shop/Purchaser.h"

namespace PurchaseAnalytics {
namespace {

nlohmann::json ItemParams(const std::string& itemName, const std::string& salePlacement,
                          const std::string& promotion) {
    // Every inner pair starts with a string, so nlohmann builds an object here, not an array.
    // Puzzle and level are read at send time, so a purchase that completes later reports the level
    // current then.
    return {{"product_id", itemName},
            {"promotion", promotion},
            {"sale_placement", salePlacement},
            {"product_name", Purchaser::ConvertItemNameToNameProduct(itemName)},
            {"puzzle_name", FirebaseAnalyticsController::GetCurrentPuzzleName()},
            {"level_name", FirebaseAnalyticsController::GetCurrentLevelName()}};
}

}  // namespace

std::string& SalePlacementIAP() {
    // Lasts until the process ends and is separate from the stored Prefs::SalePlacementIAP, which
    // BeginCheckout fills from its argument.
    static std::string placement;
    return placement;
}

void BeginCheckout(const std::string& itemName, const std::string& salePlacement, const std::string& promotion) {
    Prefs::OnCheckOutIAP(true);
    Prefs::ItemNameCheckOutIAP(itemName);
    Prefs::PromotionCheckOutIAP(promotion);
    Prefs::SalePlacementIAP(salePlacement);
    plat::AnalyticsRecord::LogEvent("begin_checkout", ItemParams(itemName, salePlacement, promotion));
}

void InAppPurchase(const std::string& itemName, const std::string& salePlacement, const std::string& promotion,
                   int purchaseNo, const std::string& orderId, float price, const std::string& currency) {
    Prefs::OnCheckOutIAP(false);
    nlohmann::json params = ItemParams(itemName, salePlacement, promotion);
    params["purchase_no"] = purchaseNo;
    params["order_id"] = orderId;
    params["price"] = price;
    params["currency"] = currency;
    plat::AnalyticsRecord::LogEvent("purchase_success", params);
}

void PurchaseFail(const std::string& itemName, const std::string& salePlacement, const std::string& promotion,
                  const std::string& error) {
    Prefs::OnCheckOutIAP(false);
    nlohmann::json params = ItemParams(itemName, salePlacement, promotion);
    params["purchase_error"] = error;
    plat::AnalyticsRecord::LogEvent("purchase_fail", params);
    if (error != "UserCancelled") {
        // Appends to the earlier entries, each led by a comma and a line break, the first one
        // included.
        std::string log = CPlayerPrefs::GetString("iap_fail", "");
        log += ",\nTime:" + CUtils::ConvertDateTimeToString(eng::Clock::Now()) + "~Item:" + itemName +
               "~Error reason:" + error;
        CPlayerPrefs::SetString("iap_fail", log);
    }
}

void RestorePurchase() { plat::AnalyticsRecord::LogEvent("restore_purchase"); }

void SendEvent(const std::string& eventName) { plat::AnalyticsRecord::LogEvent(eventName); }

}  // namespace PurchaseAnalytics

namespace PurchaseUserValue {
namespace {
std::optional<eng::DateTime> timeStartShowShop;
bool isHintClickShowShop = false;
}  // namespace

PayingPredict GetPayingPredict() {
    int v = CPlayerPrefs::GetInt("paying_user_type", 0);
    // The range check comes before the cast: a stored 4 gives BUY_BOTH, a stored 5 or -1 gives
    // NONE.
    return v >= 1 && v <= 4 ? PayingPredict(v) : PayingPredict::NONE;
}
void SetPayingPredict(PayingPredict value) { CPlayerPrefs::SetInt("paying_user_type", int(value)); }
int NumberOfInAppPurchases() { return CPlayerPrefs::GetInt("numberOfInAppPurchases", 0); }
void SetNumberOfInAppPurchases(int value) { CPlayerPrefs::SetInt("numberOfInAppPurchases", value); }
float TotalRevIAP() { return CPlayerPrefs::GetFloat("total_rev_iap", 0.f); }
void SetTotalRevIAP(float value) { CPlayerPrefs::SetFloat("total_rev_iap", value); }

bool IsUserIAPClickMistake() {
    eng::DateTime now = eng::Clock::Now();
    // Without a stamped opening there is nothing to measure from, so the tap counts as intended.
    if (!timeStartShowShop || isHintClickShowShop) return false;
    // A tap 1.9 s after the opening counts as a mistake, one at exactly 2.0 s does not.
    return (now - *timeStartShowShop).TotalSeconds() < 2.0;
}

bool IsHintClickShowShop() { return isHintClickShowShop; }
void SetHintClickShowShop(bool value) { isHintClickShowShop = value; }
void StampShopOpening() { timeStartShowShop = eng::Clock::Now(); }

void ResetForTests() {
    // Clears only what is held in memory; the stored segment, count and revenue stay.
    timeStartShowShop.reset();
    isHintClickShowShop = false;
    PurchaseAnalytics::SalePlacementIAP().clear();
}

}  // namespace PurchaseUserValue
