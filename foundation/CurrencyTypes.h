// What the wallet and the item counts credit, where a change comes from and how it was got.
#pragma once
#include "foundation/Const.h"  // VirtualCurrencyNameType

enum class VirtualCurrencyFrom {
    NONE = 0, MINIGAME = 1, LEVEL_COMPLETED = 2, END_CHAPTER = 3, CHESTNUT = 4, EXTRA_WORD = 5, QUEST = 6,
    AD_FOR_BONUS_GIFT = 7, DAILY_GIFT = 8, COMEBACK_GIFT = 9, SPIN_WHEEL = 10, AD_FOR_SPIN = 11, SHOP_COIN = 12,
    TRIVIA = 13, PURCHASE = 14, GUIDE = 15, DAILY_SPIN = 16, AD_FOR_SHOP_COIN = 17, WELCOME_GIFT = 18,
    COUNTDOWN = 19, DAILY_PUZZLE = 20, VIP_PUZZLE = 21, EVENT_FOUR_LEAF = 22, EVENT_GARDEN_BUTTERFY = 23,
    EVENT_DAISY = 24, FIRST_OPEN = 25, COIN_IN_CELL = 26, COIN_BEE = 27, BUTTERFLIES = 28, AD_FOR_DAILY_GIFT = 29,
    COIN_PURCHASE = 30, EVENT_COMPLETED = 31, BRAIN_MASTER = 32, VIDEO_REWARD = 33, SHOP_SCRATCH_PRIZE = 34,
    GAME_EVENT = 35, QUICK_BREAK = 36
};

enum class VirtualCurrencyValueType { GAME = 0, FREE = 1, REWARDED_AD = 2, IAP = 3, BLACKFRIDAY_SALES = 4 };

enum class ItemName { SPIN = 0, HINT = 1, PICK_UP = 2, FLASH = 3, BEE = 4, EXTRA_LIFE = 5, OPEN_GIFT = 6, ROCKET = 7 };

// Member names as the analytics and the stored keys spell them.
const char* NameOf(VirtualCurrencyNameType v);  // "COIN" ...
const char* NameOf(VirtualCurrencyFrom v);      // "NONE" ...
const char* NameOf(VirtualCurrencyValueType v); // "GAME" ...
const char* NameOf(ItemName v);                 // "SPIN" ...
