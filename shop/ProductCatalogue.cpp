/*
 * Keeps the store's placements and products in two constant tables and answers lookups over them.
 * A placement number picks a row of the first table, whose suffix ProductId turns into a full
 * product id. FindProduct goes the other way, from a full id to the row that says what the
 * purchase grants, and IsNonConsumable builds on it. The suffix is the only link between the
 * tables, so it must be spelled alike in both. Nothing here changes at run time, so no call order
 * is needed.
 */
#include "shop/ProductCatalogue.h"

#include <array>

namespace ProductCatalogue {
namespace {

using T = VirtualCurrencyNameType;

// The position is the placement number, so a row may not be moved or removed without shifting
// those after it. Several placements can sell one product: 5 and 6 both lead to "removeads", while
// 11 and 12 share "spinpack" and differ only in the promotion label. Name and suffix are separate
// texts and can differ, as "special_sale" and "specialsale" do in row 33. Row 19 has a name but no
// suffix, while row 20 has the same name with one. Too many rows fail to compile; too few leave
// empty rows at the end.
constexpr PlacementRow kPlacements[PLACEMENT_COUNT] = {
    {"lv1", "lv1", "none"},                        // 0 LV1
    {"lv2", "lv2", "none"},                        // 1 LV2
    {"lv3", "lv3", "none"},                        // 2 LV3
    {"lv4", "lv4", "none"},                        // 3 LV4
    {"lv5", "lv5", "none"},                        // 4 LV5
    {"removeads", "removeads", "none"},            // 5 REMOVE_ADS_IN_SHOP
    {"removeads", "removeads", "none"},            // 6 REMOVE_ADS_IN_DIALOG
    {"removeads_sale", "removeadssale", "regular"},// 7 SALE_REMOVE_ADS_IN_SHOP
    {"removeads_sale", "removeadssale", "regular"},// 8 SALE_REMOVE_ADS_IN_DIALOG
    {"doublegold", "doublegold", "regular"},       // 9 SALE_DOUBLE_IN_SHOP
    {"doublegold", "doublegold", "regular"},       // 10 SALE_DOUBLE_IN_DIALOG
    {"spinpack", "spinpack", "regular"},           // 11 SPIN_SALE
    {"spinpack", "spinpack", "none"},              // 12 SPIN
    {"pack1", "pack1", "none"},                    // 13 PACK1
    {"pack2", "pack2", "none"},                    // 14 PACK2
    {"pack3", "pack3", "none"},                    // 15 PACK3
    {"pack4", "pack4", "none"},                    // 16 PACK4
    {"piggybank", "piggybank", "none"},            // 17 PIGGY_BANK_IN_DIALOG
    {"piggybank", "piggybank", "none"},            // 18 PIGGY_BANK_IN_SHOP
    {"supersale", "", "none"},                     // 19 SALE_SUPER_IN_SHOP
    {"supersale", "supersale", "none"},            // 20 SALE_SUPER_IN_DIALOG
    {"", "", "none"},                              // 21 reserved
    {"", "", "none"},                              // 22 reserved
    {"beepack1", "beepack1", "none"},              // 23 BEE_PACK1_IN_SHOP
    {"beepack2", "beepack2", "none"},              // 24 BEE_PACK2_IN_SHOP
    {"beepack3", "beepack3", "none"},              // 25 BEE_PACK3_IN_SHOP
    {"beepack1", "beepack1", "none"},              // 26 BEE_PACK1_IN_DIALOG
    {"beepack2", "beepack2", "none"},              // 27 BEE_PACK2_IN_DIALOG
    {"beepack3", "beepack3", "none"},              // 28 BEE_PACK3_IN_DIALOG
    {"bigestsale", "bigestsale", "regular"},       // 29 SALE_BIGEST_IN_SHOP
    {"bigestsale", "bigestsale", "regular"},       // 30 SALE_BIGEST_IN_DIALOG
    {"beepack4", "beepack4", "none"},              // 31 BEE_PACK4_IN_SHOP
    {"beepack4", "beepack4", "none"},              // 32 BEE_PACK4_IN_DIALOG
    {"special_sale", "specialsale", "seasonal"},   // 33 SALE_SPECIAL_IN_SHOP
    {"special_sale", "specialsale", "seasonal"},   // 34 SALE_SPECIAL_IN_DIALOG
    {"pack5", "pack5", "none"},                    // 35 PACK5
    {"dailydeal1", "", "none"},                    // 36 DAILY_DEAL_1
    {"dailydeal2", "", "none"},                    // 37 DAILY_DEAL_2
    {"dailydeal3", "", "none"},                    // 38 DAILY_DEAL_3
    {"dailydeal4", "", "none"},                    // 39 DAILY_DEAL_4
    {"dailydeal5", "", "none"},                    // 40 DAILY_DEAL_5
    {"dailydeal6", "", "none"},                    // 41 DAILY_DEAL_6
    {"dailydeal7", "", "none"},                    // 42 DAILY_DEAL_7
    {"dailydeal8", "", "none"},                    // 43 DAILY_DEAL_8
    {"dailydeal9", "", "none"},                    // 44 DAILY_DEAL_9
    {"dailydeal10", "", "none"},                   // 45 DAILY_DEAL_10
    {"blackfridaybundle1", "sale1", "none"},       // 46 BLACKFRIDAY_BUNDLE_1
    {"blackfridaybundle2", "sale2", "none"},       // 47 BLACKFRIDAY_BUNDLE_2
};

using K = GrantKind;
// Black Friday items come from Const's bundle lists at grant time; the rows carry only the coins.
constexpr ProductRow kProducts[] = {
    {"iaplv1", "lv1", K::PLAIN, 300, 0, {}, "iap_lv1", false},
    {"iaplv2", "lv2", K::PLAIN, 1650, 0, {}, "iap_lv2", false},
    {"iaplv3", "lv3", K::PLAIN, 3600, 0, {}, "iap_lv3", false},
    {"iaplv4", "lv4", K::PLAIN, 7800, 0, {}, "iap_lv4", false},
    {"iaplv5", "lv5", K::PLAIN, 30000, 0, {}, "iap_lv5", false},
    {"iaplv_removeads", "removeads", K::REMOVE_ADS, 0, 0, {}, "iap_removeads", false},
    {"iaplv_removeads_sale", "removeadssale", K::REMOVE_ADS_SALE, 600, 0, {}, "iap_removeads_sale", true},
    {"iaplv_doublegold", "doublegold", K::PLAIN, 2400, 0, {}, "iap_doublegold", true},
    {"iaplv_getsixtyspin", "spinpack", K::SPIN, 0, 0, {}, "iap_spin", false},
    {"iaplv_pack1", "pack1", K::PACK1, 1000, 4, {{T::HINT, 5}, {T::PICK_UP, 5}, {T::ROCKET, 20}, {T::BEE, 20}},
     "iap_pack1", false},
    {"iaplv_pack2", "pack2", K::PLAIN, 1000, 4, {{T::HINT, 3}, {T::PICK_UP, 3}, {T::ROCKET, 10}, {T::BEE, 10}},
     "iap_pack2", false},
    {"iaplv_pack3", "pack3", K::PLAIN, 3000, 4, {{T::HINT, 7}, {T::PICK_UP, 7}, {T::ROCKET, 35}, {T::BEE, 35}},
     "iap_pack3", false},
    {"iaplv_pack4", "pack4", K::PLAIN, 15900, 3, {{T::HINT, 11}, {T::PICK_UP, 11}, {T::FLASH, 11}}, "iap_pack4",
     false},
    {"iaplv_pack5", "pack5", K::PLAIN, 7000, 3, {{T::HINT, 11}, {T::PICK_UP, 11}, {T::FLASH, 11}}, "iaplv_packet5",
     false},
    {"iaplv_packPiggyBank", "piggybank", K::PIGGY_BANK, 0, 0, {}, "iap_piggybank", false},
    {"iaplv_supersale", "supersale", K::SUPER_SALE, 3000, 0, {}, "iap_super_sale", true},
    {"iaplv_bigestsale", "bigestsale", K::BIGEST_SALE, 30000, 4,
     {{T::HINT, 50}, {T::PICK_UP, 50}, {T::ROCKET, 250}, {T::BEE, 50}}, "iap_bigest_sale", true},
    {"iaplv_beepack1", "beepack1", K::BEE_PACK, 0, 1, {{T::BEE, 30}}, "iap_bee_pack1", false},
    {"iaplv_beepack2", "beepack2", K::BEE_PACK, 0, 1, {{T::BEE, 100}}, "iap_bee_pack2", false},
    {"iaplv_beepack3", "beepack3", K::BEE_PACK, 0, 1, {{T::BEE, 220}}, "iap_bee_pack3", false},
    {"iaplv_beepack4", "beepack4", K::BEE_PACK, 0, 1, {{T::BEE, 1600}}, "iap_bee_pack4", false},
    {"iaplv_specialevent", "specialsale", K::SPECIAL_SALE, 0, 0, {}, "iap_specialevent", true},
    {"iaplv_daily1", "dailydeal1", K::DAILY_DEAL_COINS, 400, 0, {}, "", false},
    {"iaplv_daily2", "dailydeal2", K::DAILY_DEAL_COINS, 800, 0, {}, "", false},
    {"iaplv_daily3", "dailydeal3", K::DAILY_DEAL_ITEMS, 0, 1, {{T::HINT, 4}}, "", false},
    {"iaplv_daily4", "dailydeal4", K::DAILY_DEAL_ITEMS, 0, 1, {{T::HINT, 8}}, "", false},
    {"iaplv_daily5", "dailydeal5", K::DAILY_DEAL_ITEMS, 0, 1, {{T::PICK_UP, 3}}, "", false},
    {"iaplv_daily6", "dailydeal6", K::DAILY_DEAL_ITEMS, 0, 1, {{T::PICK_UP, 6}}, "", false},
    {"iaplv_daily7", "dailydeal7", K::DAILY_DEAL_ITEMS, 0, 1, {{T::FLASH, 2}}, "", false},
    {"iaplv_daily8", "dailydeal8", K::DAILY_DEAL_ITEMS, 0, 1, {{T::FLASH, 4}}, "", false},
    {"iaplv_daily9", "dailydeal9", K::DAILY_DEAL_ITEMS, 0, 1, {{T::BEE, 20}}, "", false},
    {"iaplv_daily10", "dailydeal10", K::DAILY_DEAL_ITEMS, 0, 1, {{T::BEE, 40}}, "", false},
    {"iap_blackfridaybundle1", "sale1", K::BLACK_FRIDAY, Const::IAP_BLACK_FRIDAY_BUNDLE_COINS, 0, {},
     "iap_blackfriday_bundle1", false},
    {"iap_blackfridaybundle2", "sale2", K::BLACK_FRIDAY, Const::IAP_BLACK_FRIDAY_MEGA_BUNDLE_COINS, 0, {},
     "iap_blackfriday_bundle2", false},
};

}  // namespace

// The span views static storage, so it stays valid for the whole run and copies nothing.
std::span<const PlacementRow> Placements() { return kPlacements; }
// In each row only the first itemCount entries of items count: "pack4" fills three of the four
// slots and the last stays value-initialised. Zero coins with zero items does not mean an empty
// grant. For kinds such as SPIN or PIGGY_BANK the row holds no amounts, so code that grants a
// purchase must look at the kind as well.
std::span<const ProductRow> Products() { return kProducts; }

// The result points into the constant table, so callers neither free it nor outlive it. The prefix
// followed by "pack1" gives the row with 1000 coins and four counters.
const ProductRow* FindProduct(std::string_view productId) {
    // An id shorter than the prefix also ends here, so the substr below never starts past the end
    // of the text.
    if (!productId.starts_with(PRODUCT_PREFIX)) return nullptr;
    std::string_view suffix = productId.substr(PRODUCT_PREFIX.size());
    // Compares whole suffixes, so "pack1" does not match "beepack1". The first hit wins, which
    // means a new row needs a suffix no other row has.
    for (const ProductRow& row : kProducts)
        if (row.suffix == suffix) return &row;
    return nullptr;
}

bool IsNonConsumable(std::string_view productId) {
    // An unknown id gives false, the same answer as a consumable. A caller that must tell the two
    // apart has to ask FindProduct.
    const ProductRow* row = FindProduct(productId);
    // Decides by the grant kind and not by the id's text, so a new non-consumable kind must be
    // added to this condition.
    return row && (row->kind == K::REMOVE_ADS || row->kind == K::REMOVE_ADS_SALE);
}

// Does not check that the suffix exists in either table. For a listed one such as "beepack1",
// FindProduct on the result leads back to its row.
std::string ProductId(std::string_view suffix) {
    std::string id(PRODUCT_PREFIX);
    id += suffix;
    return id;
}

}  // namespace ProductCatalogue
