// The store catalogue every purchase shares: per placement its item name, product id suffix and
// promotion label; display names by item name; and per product id what a completed purchase
// grants. Product ids, names and contents are an external format: kept as tables, not code.
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/Const.h"
#include "shop/PlacementIAP.h"

namespace ProductCatalogue {

inline constexpr std::string_view PRODUCT_PREFIX = "com.korvana.quillfen.";
inline constexpr int PLACEMENT_COUNT = 48;

struct PlacementRow {
    std::string_view nameItem;  // empty for the reserved numbers
    std::string_view suffix;    // empty: no product id of its own
    std::string_view promotion;
};
// Indexed by the placement number 0..47.
std::span<const PlacementRow> Placements();

// What a product does beyond its plain coins and items.
enum class GrantKind {
    PLAIN,           // coins and/or counters only
    REMOVE_ADS,
    REMOVE_ADS_SALE,
    SPIN,
    PACK1,           // starter pack: also counts down the starter sale
    PIGGY_BANK,
    SUPER_SALE,
    BIGEST_SALE,
    BEE_PACK,
    SPECIAL_SALE,
    DAILY_DEAL_COINS,
    DAILY_DEAL_ITEMS,
    BLACK_FRIDAY,
};

inline constexpr int MAX_GRANT_ITEMS = 4;
struct ProductRow {
    std::string_view constant;  // the Purchaser constant's name
    std::string_view suffix;
    GrantKind kind;
    int coins;
    int itemCount;
    ItemAmount items[MAX_GRANT_ITEMS];
    std::string_view purchaseEvent;  // empty: the product has none
    bool isGoldPurchaser;            // an open timed-sale dialog closes 2 s later instead of at once
};
std::span<const ProductRow> Products();

// Exact match on the whole id; null for ids outside the catalogue.
const ProductRow* FindProduct(std::string_view productId);
// "removeads" and "removeadssale" are the store's non-consumables; everything else is consumable.
bool IsNonConsumable(std::string_view productId);

// The full id of a suffix.
std::string ProductId(std::string_view suffix);

}  // namespace ProductCatalogue
