// The shop's item views: the "view_item" event of a placement's product, and the text the shop
// screens show in the current language.
#pragma once
#include <string>
#include <string_view>

#include "shop/PlacementIAP.h"

namespace ShopAnalytics {
// "view_item" with the placement's item and display names and promotion label; an empty sale
// placement sends the stored one.
void ViewItem(PlacementIAP placement, const std::string& salePlacement = "");
// A buy tap within 2 s of the shop opening, as the user-detection controller tells it (the
// purchaser's own record of the opening without that controller).
bool IsUserIAPClickMistake();
}  // namespace ShopAnalytics

namespace ShopText {
// A shop text by its key in the current language: the scene's text arrays first, then the UI
// text table, then the shop's own few texts; an unknown key reads as itself.
std::string Get(std::string_view key);
// The pack-bonus line: the "\n" pairs of the bonus format made line breaks, {0} the number.
std::string MoreBreakLine(int number);
}  // namespace ShopText
