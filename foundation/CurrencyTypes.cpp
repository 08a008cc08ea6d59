/*
 * Turns the currency enums into their text names by using each value as an index into a table,
 * with an empty string for values outside it.
 */
#include "foundation/CurrencyTypes.h"

#include <iterator>

namespace {
// Taking the array by reference lets N follow the table's length, so the bound needs no separate
// count.
template <size_t N>
const char* Pick(const char* const (&names)[N], int i) {
    return i >= 0 && i < int(N) ? names[i] : "";
}
constexpr const char* kNameType[] = {"COIN", "SPIN", "HINT", "PICK_UP", "FLASH", "BEE", "ROCKET"};
// Position is the enum value: CHESTNUT is 4 and must stay fifth. A new source needs its name at
// the same place.
constexpr const char* kFrom[] = {
    "NONE", "MINIGAME", "LEVEL_COMPLETED", "END_CHAPTER", "CHESTNUT", "EXTRA_WORD", "QUEST", "AD_FOR_BONUS_GIFT",
    "DAILY_GIFT", "COMEBACK_GIFT", "SPIN_WHEEL", "AD_FOR_SPIN", "SHOP_COIN", "TRIVIA", "PURCHASE", "GUIDE",
    "DAILY_SPIN", "AD_FOR_SHOP_COIN", "WELCOME_GIFT", "COUNTDOWN", "DAILY_PUZZLE", "VIP_PUZZLE", "EVENT_FOUR_LEAF",
    "EVENT_GARDEN_BUTTERFY", "EVENT_DAISY", "FIRST_OPEN", "COIN_IN_CELL", "COIN_BEE", "BUTTERFLIES",
    "AD_FOR_DAILY_GIFT", "COIN_PURCHASE", "EVENT_COMPLETED", "BRAIN_MASTER", "VIDEO_REWARD", "SHOP_SCRATCH_PRIZE",
    "GAME_EVENT", "QUICK_BREAK"};
constexpr const char* kValueType[] = {"GAME", "FREE", "REWARDED_AD", "IAP", "BLACKFRIDAY_SALES"};
// Not interchangeable with kNameType: HINT is 1 here but 2 there.
constexpr const char* kItem[] = {"SPIN", "HINT", "PICK_UP", "FLASH", "BEE", "EXTRA_LIFE", "OPEN_GIFT", "ROCKET"};
}  // namespace

const char* NameOf(VirtualCurrencyNameType v) { return Pick(kNameType, int(v)); }
const char* NameOf(VirtualCurrencyFrom v) { return Pick(kFrom, int(v)); }
const char* NameOf(VirtualCurrencyValueType v) { return Pick(kValueType, int(v)); }
const char* NameOf(ItemName v) { return Pick(kItem, int(v)); }
