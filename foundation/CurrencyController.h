// The wallet: coin balance ("coins", default 100), lifetime coins ("max_coins") and bees
// ("bee"), and the credits of the other stored items. Every change is stored at once, reported
// to analytics, flushed through the day-cycle keeper's coalesced save, and raised as a balance
// event the coin labels follow.
#pragma once
#include <string>

#include "engine/Event.h"
#include "foundation/CurrencyTypes.h"

class CurrencyController {
public:
    static constexpr int DEFAULT_CURRENCY = 100;
    static constexpr int DEFAULT_BEE = 0;
    static constexpr int DEFAULT_LEAF = 0;
    static constexpr int DEFAULT_WATER_DROP = 0;
    static constexpr const char* CURRENCY = "gold";

    // Raised after every debit.
    static inline eng::Event<> onBalanceReduce;
    // Raised with the amount after a credit that asks for the labels, and by UpdateCoinUI.
    static inline eng::Event<int> onBallanceIncreased;

    static int GetBalance();
    static void SetBalance(int value);
    static int GetMaxBalance();
    static void SetMaxBalance(int value);

    static void CreditBalance(int value, VirtualCurrencyFrom virtualCurrencyFrom,
                              VirtualCurrencyValueType virtualCurrencyValueType,
                              const std::string& extendVirtualCurrencyFrom = "", bool needUpdateCoinUI = true);
    // False, with nothing changed or reported, when the balance is below `value`.
    static bool DebitBalance(ItemName itemName, int value, VirtualCurrencyFrom virtualCurrencyFrom = VirtualCurrencyFrom::NONE,
                             const std::string& extendVirtualCurrencyFrom = "");
    // Adds to a non-coin item; COIN changes nothing (coins go through CreditBalance).
    static void SetItems(VirtualCurrencyNameType type, int value, VirtualCurrencyFrom virtualCurrencyFrom,
                         VirtualCurrencyValueType virtualCurrencyValueType,
                         const std::string& extendVirtualCurrencyFrom = "", bool isCurrencyFromIAP = false);

    static int GetBee();
    static void SetBee(int value);

    static void UpdateCoinUI(int value);
    static void IncreasedGold(int value);
};
