/*
 * Sends rewards flying through MonoUtils and queues the dialog that may follow a gift. Each flight
 * function hands `done` to the flight utility if there is one; otherwise it runs `done` itself at
 * once, so the caller's next step is still reached. Only FlyCoins credits a balance in that second
 * case.
 */
#include "modes/daily/DailyPay.h"

#include "engine/tween/Tweens.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "shell/DialogControllerNew.h"

namespace DailyPay {

void FlyCoins(eng::Vec3 from, int amount, VirtualCurrencyFrom source, VirtualCurrencyValueType valueType,
              bool setDownIndicator, std::function<void()> done) {
    if (auto* mono = MonoUtils::instance) {
        mono->MoveGolds(from, amount, std::move(done), setDownIndicator, source, valueType);
        return;
    }
    // Credit first, then `done`, so that the callback sees the new balance.
    CurrencyController::CreditBalance(amount, source, valueType, "", true);
    if (done) done();
}

void FlyCreditedCoins(eng::Vec3 from, int amount, bool setDownIndicator, std::function<void()> done) {
    if (auto* mono = MonoUtils::instance) {
        mono->MoveGoldAndUpdateUI(from, amount, std::move(done), setDownIndicator);
        return;
    }
    // No credit here: the coins are already in the balance and only the show is lost.
    if (done) done();
}

void FlyItems(ItemFly kind, eng::Vec3 from, VirtualCurrencyFrom source, VirtualCurrencyValueType valueType,
              std::function<void()> done) {
    if (auto* mono = MonoUtils::instance) {
        mono->MoveGolds(kind, from, std::move(done), 30, false, source, valueType);
        return;
    }
    if (done) done();
}

void RaiseCoinHeader(bool animated) {
    if (auto* mono = MonoUtils::instance) mono->SetIndicatorGold_PlayerUp(animated);
}

void LowerCoinHeader() {
    if (auto* mono = MonoUtils::instance) mono->SetIndicatorGold_PlayerDown();
}

void ChainAfterGiftDialog(float delay) {
    eng::Tweens::DelayedCall(delay, [] {
        auto* dc = DialogController::instance;
        auto* day = DialogControllerNew::instance;
        // Checked when the delay is over, not when the call is queued, so a dialog opened
        // meanwhile stops the chain.
        if (!dc || !day || dc->IsDialogShowing()) return;
        if (day->HasColectVipReward()) {
            dc->ShowDialog(DialogType::VipRewardDialog, DialogShow::REPLACE_CURRENT);
            return;
        }
        int level = ConfigController::instance ? ConfigController::instance->GetLevelCurrent() : 0;
        // A current level of 12 gives 13 and passes, 11 does not. Without a ConfigController the
        // level is 0 and no sale is offered.
        if (level + 1 >= 13 && !day->CheckTimeShowSale(DialogType::SaleSpecial) && day->IsHasSpecialEvent())
            day->ShowDialogSaleSpecial();
    });
}

}  // namespace DailyPay
