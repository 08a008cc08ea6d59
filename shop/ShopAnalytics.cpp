/*
 * Sends a product view to analytics, tells whether a buy tap counts as a mistaken one, and finds
 * the shop's texts. The analytics half quietly does nothing without its controller, while the
 * mistake check falls back to the record kept by the purchaser. The text half walks from the
 * shared tables down to three built-in titles, so a text found earlier hides a later one with the
 * same key.
 */
#include "shop/ShopAnalytics.h"

#include <array>

#include "engine/Strings.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/DataMultiLanguageController.h"
#include "localisation/LanguageControl.h"
#include "online/FirebaseAnalyticsController.h"
#include "online/UserDetectController.h"
#include "shop/ProductAnalytics.h"
#include "shop/Purchaser.h"

namespace ShopAnalytics {

void ViewItem(PlacementIAP placement, const std::string& salePlacement) {
    auto* analytics = FirebaseAnalyticsController::instance;
    if (!analytics) return;
    std::string item = Purchaser::GetNameItem(placement);
    analytics->ViewItem(item, Purchaser::ConvertItemNameToNameProduct(item),
                        Purchaser::ConvertPlacementIAPToPromotion(placement), salePlacement);
}

bool IsUserIAPClickMistake() {
    if (auto* user = UserDetectController::Instance()) return user->IsUserIAPClickMistake();
    return PurchaseUserValue::IsUserIAPClickMistake();
}

}  // namespace ShopAnalytics

namespace ShopText {
namespace {
struct OwnText {
    std::string_view key;
    std::array<std::string_view, 3> texts;  // English, French, German
};
// The pack titles come with the shop's cards.
constexpr OwnText kOwn[] = {
    {"shopDialog_text_pack1", {"STARTER PACK", "PACK DE DÉPART", "STARTERPAKET"}},
    {"shopDialog_text_pack2", {"VALUE PACK", "PACK AVANTAGE", "VORTEILSPAKET"}},
    {"shopDialog_text_pack3", {"PRO PACK", "PACK PRO", "PROFIPAKET"}},
};

// The search resumes behind the inserted text, so a replacement that contains the searched string
// can't loop forever.
std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}
}  // namespace

std::string Get(std::string_view key) {
    int id = LanguageControl::CurrentId();
    if (const auto* texts = DataMultiLanguageController::Current().Find(key); texts && !texts->empty())
        return DataMultiLanguageController::Text(*texts, id);
    if (DataMultiLanguage::Has(key)) return DataMultiLanguage::Get(key, id);
    // The built-in texts hold three languages; a language id outside 0 to 2 reads the English one.
    for (const auto& own : kOwn)
        if (own.key == key) return std::string(own.texts[size_t(id >= 0 && id < 3 ? id : 0)]);
    return std::string(key);
}

std::string MoreBreakLine(int number) {
    // The table stores a line break as the two characters backslash and n, which become a real
    // break before the number goes in.
    std::string format = ReplaceAll(Get("shopDialog_text_more_break_line"), "\\n", "\n");
    return ReplaceAll(format, "{0}", std::to_string(number));
}

}  // namespace ShopText
