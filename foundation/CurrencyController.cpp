/*
 * Keeps coins, bees and item counts in stored preference entries, holding no copy in memory, so
 * each change is a read, an addition or subtraction, and a write. CreditBalance and DebitBalance
 * go through SetBalance, which stores the coins and asks for a save, and then report the change
 * and raise an event. Where the lifetime total also grows, it has to be written before the
 * balance.
 */
#include "foundation/CurrencyController.h"

#include <cctype>

#include "foundation/CPlayerPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/Prefs.h"
#include "online/FirebaseAnalyticsController.h"
#include "online/GAController.h"
#include "shell/DialogControllerNew.h"
#include "shop/ShopCounterLabels.h"
#include "foundation/DialogController.h"

namespace {

// With no dialog controller alive the request is dropped; the new value has already been handed to
// CPlayerPrefs by then.
void RequestFlush() {
    if (DialogControllerNew::instance) DialogControllerNew::instance->SaveData(true);
}

FirebaseAnalyticsController* Analytics() { return FirebaseAnalyticsController::instance; }

// The cast matters: std::tolower is undefined for negative values, which a plain char may hold.
std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

int CurrencyController::GetBalance() { return CPlayerPrefs::GetInt(PrefKeys::CURRENCY, DEFAULT_CURRENCY); }

void CurrencyController::SetBalance(int value) {
    CPlayerPrefs::SetInt(PrefKeys::CURRENCY, value);
    if (Analytics()) Analytics()->CheckOutOfHint();
    RequestFlush();
}

// Until a lifetime entry exists, the current balance stands in for it. A first credit of 20 on 100
// coins therefore stores 120; were the balance written first, the fallback would read 120 and
// store 140.
int CurrencyController::GetMaxBalance() { return CPlayerPrefs::GetInt(PrefKeys::MAX_CURRENCY, GetBalance()); }
// Asks for no flush itself; the callers here follow it with SetBalance, which does.
void CurrencyController::SetMaxBalance(int value) { CPlayerPrefs::SetInt(PrefKeys::MAX_CURRENCY, value); }

// A negative value skips the lifetime and in-level totals but still changes the balance and is
// reported.
void CurrencyController::CreditBalance(int value, VirtualCurrencyFrom from, VirtualCurrencyValueType valueType,
                                       const std::string& extend, bool needUpdateCoinUI) {
    ConfigController* config = ConfigController::instance;
    if (config) config->NeedUpdateCoinUI = needUpdateCoinUI;
    // The lifetime total first: storing the balance asks for a flush, and the two must reach the
    // disk in the same save (a kill between them would leave more coins than were ever earned).
    if (value >= 0) {
        // Purchased coins count towards the lifetime total but not towards what was earned in the
        // level.
        if (from != VirtualCurrencyFrom::PURCHASE) Prefs::CoinEarnInLevel(Prefs::CoinEarnInLevel() + value);
        SetMaxBalance(GetMaxBalance() + value);
    }
    SetBalance(GetBalance() + value);
    std::string puzzle = FirebaseAnalyticsController::GetCurrentPuzzleName();
    int level = FirebaseAnalyticsController::GetCurrentLevelName();
    if (from == VirtualCurrencyFrom::LEVEL_COMPLETED || from == VirtualCurrencyFrom::CHESTNUT)
        level = FirebaseAnalyticsController::GetLevelNamePlayingAfterWin();
    // Only an open mini-game dialog switches the report to the trivia puzzle; otherwise the
    // current puzzle and level stand. The level sent is one below the configured one, so 5 is
    // reported as 4, and 0 without a config.
    if (from == VirtualCurrencyFrom::TRIVIA && DialogController::instance && DialogController::instance->GetMiniGameDialog()) {
        puzzle = FirebaseAnalyticsController::GetPuzzleName(PlayMode::MINIGAME);
        level = config ? config->GetLevelCurrentTrivia() - 1 : 0;
    }
    if (Analytics()) Analytics()->EarnVirtualCurrency(VirtualCurrencyNameType::COIN, value, from, puzzle, level, extend);
    // The caller's text wins. When it is empty the id depends on how the coins were got, so a GAME
    // credit from DAILY_GIFT is sent as "daily_gift".
    std::string itemId = extend;
    if (itemId.empty()) {
        if (valueType == VirtualCurrencyValueType::IAP) itemId = Prefs::ItemNameCheckOutIAP();
        else if (valueType == VirtualCurrencyValueType::REWARDED_AD) itemId = Prefs::AdPlacement();
        else itemId = Lower(NameOf(from));
    }
    GAController::SendEventEarnResources(VirtualCurrencyNameType::COIN, value, valueType, itemId);
    if (needUpdateCoinUI && onBallanceIncreased.HasListeners()) onBallanceIncreased.Raise(value);
}

// The whole price must be covered: with 100 coins a debit of 100 leaves 0, while 101 is refused
// before anything is written.
bool CurrencyController::DebitBalance(ItemName itemName, int value, VirtualCurrencyFrom from, const std::string& extend) {
    int balance = GetBalance();
    if (balance < value) return false;
    SetBalance(balance - value);
    if (Analytics()) Analytics()->SpendVirtualCurrency(itemName, VirtualCurrencyNameType::COIN, value, from, extend);
    // ItemName has no COIN entry, so these three sit one place below their currency names: HINT is
    // 1 here and 2 there. The shift ties the order of both enums together. EXTRA_LIFE does not fit
    // it and is sent as coins; other items send no spend event here.
    if (itemName == ItemName::HINT || itemName == ItemName::PICK_UP || itemName == ItemName::FLASH)
        GAController::SendEventSpendResources(VirtualCurrencyNameType(int(itemName) + 1), value, "");
    else if (itemName == ItemName::EXTRA_LIFE)
        GAController::SendEventSpendResources(VirtualCurrencyNameType::COIN, value, "extra_life");
    if (onBalanceReduce.HasListeners()) onBalanceReduce.Raise();
    return true;
}

// Hints, pick-ups and flashes also add to an in-level total; the other types have only their
// stored count. COIN is still reported although no count changes.
void CurrencyController::SetItems(VirtualCurrencyNameType type, int value, VirtualCurrencyFrom from,
                                  VirtualCurrencyValueType valueType, const std::string& extend, bool isCurrencyFromIAP) {
    switch (type) {
        case VirtualCurrencyNameType::SPIN: Prefs::NumLuckySpin(Prefs::NumLuckySpin() + value); break;
        case VirtualCurrencyNameType::HINT:
            Prefs::numHint(Prefs::numHint() + value);
            Prefs::HintEarnInLevel(Prefs::HintEarnInLevel() + value);
            break;
        case VirtualCurrencyNameType::PICK_UP:
            Prefs::numPickUp(Prefs::numPickUp() + value);
            Prefs::PickUpEarnInLevel(Prefs::PickUpEarnInLevel() + value);
            break;
        case VirtualCurrencyNameType::FLASH:
            Prefs::numPowUp(Prefs::numPowUp() + value);
            Prefs::FlashEarnInLevel(Prefs::FlashEarnInLevel() + value);
            break;
        case VirtualCurrencyNameType::BEE: SetBee(GetBee() + value); break;
        case VirtualCurrencyNameType::ROCKET: Prefs::NumRocket(Prefs::NumRocket() + value); break;
        case VirtualCurrencyNameType::COIN: break;
    }
    if (Analytics())
        Analytics()->EarnVirtualCurrency(type, value, from, FirebaseAnalyticsController::GetCurrentPuzzleName(),
                                         FirebaseAnalyticsController::GetCurrentLevelName(), extend);
    GAController::SendEventEarnResources(type, value, valueType, isCurrencyFromIAP ? Prefs::ItemNameCheckOutIAP() : extend);
    RequestFlush();  // a grant is kept like a coin credit
}

int CurrencyController::GetBee() { return CPlayerPrefs::GetInt(PrefKeys::BEE, DEFAULT_BEE); }

// The shop label takes the difference, so it must be told before the new count is stored: going
// from 3 to 5 passes 2, but afterwards the difference would be 0.
void CurrencyController::SetBee(int value) {
    if (ShopCounterLabels* shop = ShopSeam::CurrentShop()) shop->UpdateBeeText(value - GetBee());
    CPlayerPrefs::SetInt(PrefKeys::BEE, value);
    RequestFlush();
}

// Touches no stored value, so it can follow a credit made with needUpdateCoinUI false.
void CurrencyController::UpdateCoinUI(int value) {
    if (onBallanceIncreased.HasListeners()) onBallanceIncreased.Raise(value);
}

// Adds coins without an earn report or a balance event, so the listeners of onBallanceIncreased
// hear nothing. The lifetime total goes first, as in CreditBalance.
void CurrencyController::IncreasedGold(int value) {
    SetMaxBalance(GetMaxBalance() + value);
    SetBalance(GetBalance() + value);
}
