#include "foundation/CurrencyController.h"

#include "foundation/CPlayerPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/Prefs.h"
#include "online/FirebaseAnalyticsController.h"
#include "shell/DialogControllerNew.h"
#include "shop/ShopCounterLabels.h"

namespace {

void RequestFlush() {
    if (DialogControllerNew::instance) DialogControllerNew::instance->SaveData(true);
}

FirebaseAnalyticsController* Analytics() { return FirebaseAnalyticsController::instance; }

}  // namespace

int CurrencyController::GetBalance() { return CPlayerPrefs::GetInt(PrefKeys::CURRENCY, DEFAULT_CURRENCY); }

void CurrencyController::SetBalance(int value) {
    CPlayerPrefs::SetInt(PrefKeys::CURRENCY, value);
    if (Analytics()) Analytics()->CheckOutOfHint();
    RequestFlush();
}

int CurrencyController::GetMaxBalance() { return CPlayerPrefs::GetInt(PrefKeys::MAX_CURRENCY, GetBalance()); }
void CurrencyController::SetMaxBalance(int value) { CPlayerPrefs::SetInt(PrefKeys::MAX_CURRENCY, value); }

void CurrencyController::CreditBalance(int value, VirtualCurrencyFrom from, VirtualCurrencyValueType,
                                       const std::string& extend, bool needUpdateCoinUI) {
    ConfigController* config = ConfigController::instance;
    if (config) config->NeedUpdateCoinUI = needUpdateCoinUI;
    SetBalance(GetBalance() + value);
    if (value >= 0) {
        if (from != VirtualCurrencyFrom::PURCHASE) Prefs::CoinEarnInLevel(Prefs::CoinEarnInLevel() + value);
        SetMaxBalance(GetMaxBalance() + value);
    }
    std::string puzzle = FirebaseAnalyticsController::GetCurrentPuzzleName();
    int level = FirebaseAnalyticsController::GetCurrentLevelName();
    if (from == VirtualCurrencyFrom::LEVEL_COMPLETED || from == VirtualCurrencyFrom::CHESTNUT)
        level = FirebaseAnalyticsController::GetLevelNamePlayingAfterWin();
    // The trivia credit names the trivia level only while the mini-game dialog is current; that
    // test waits for the dialog manager, so until then the current play names it.
    if (Analytics()) Analytics()->EarnVirtualCurrency(VirtualCurrencyNameType::COIN, value, from, puzzle, level, extend);
    // The second analytics facade's senders do nothing on this platform.
    if (needUpdateCoinUI && onBallanceIncreased.HasListeners()) onBallanceIncreased.Raise(value);
}

bool CurrencyController::DebitBalance(ItemName itemName, int value, VirtualCurrencyFrom from, const std::string& extend) {
    int balance = GetBalance();
    if (balance < value) return false;
    SetBalance(balance - value);
    if (Analytics()) Analytics()->SpendVirtualCurrency(itemName, VirtualCurrencyNameType::COIN, value, from, extend);
    if (onBalanceReduce.HasListeners()) onBalanceReduce.Raise();
    return true;
}

void CurrencyController::SetItems(VirtualCurrencyNameType type, int value, VirtualCurrencyFrom from,
                                  VirtualCurrencyValueType, const std::string& extend, bool) {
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
}

int CurrencyController::GetBee() { return CPlayerPrefs::GetInt(PrefKeys::BEE, DEFAULT_BEE); }

void CurrencyController::SetBee(int value) {
    if (ShopCounterLabels* shop = ShopSeam::CurrentShop()) shop->UpdateBeeText(value - GetBee());
    CPlayerPrefs::SetInt(PrefKeys::BEE, value);
    RequestFlush();
}

void CurrencyController::UpdateCoinUI(int value) {
    if (onBallanceIncreased.HasListeners()) onBallanceIncreased.Raise(value);
}

void CurrencyController::IncreasedGold(int value) {
    SetMaxBalance(GetMaxBalance() + value);
    SetBalance(GetBalance() + value);
}
