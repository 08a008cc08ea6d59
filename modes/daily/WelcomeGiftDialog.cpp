/*
 * Decides whether a player is offered the welcome coins and pays them out. Start marks the offer
 * as shown when the dialog opens, so leaving without a claim also uses it up. A claim raises the
 * coin header and flies the coins, and the flight's callback closes the dialog.
 */
#include "modes/daily/WelcomeGiftDialog.h"

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "modes/daily/DailyPay.h"

bool WelcomeGiftDialog::ShouldOffer() {
    auto* config = ConfigController::instance;
    if (!config || config->playMode != PlayMode::MAIN) return false;
    // Level 39 with 99 coins passes; level 40 or 100 coins does not.
    return config->levelMaxReached + 1 <= 40 && CurrencyController::GetBalance() < 100 &&
           !CUtils::GetIsShowWelcomeGiftDialog();
}

void WelcomeGiftDialog::Start() {
    Dialog::Start();
    CUtils::SetIsShowWelcomeGiftDialog(true);
    std::string amount = std::to_string(GOLD_WELLCOME_GIFT());
    if (auto* m = message.get()) {
        auto at = m->text.find("{0}");
        if (at != std::string::npos) m->text.replace(at, 3, amount);
    }
    if (auto* t = textGoldEarn.get()) t->text = amount;
}

void WelcomeGiftDialog::OnWelcomeGiftClick() {
    if (auto* b = buttonClaim.get()) {
        if (!b->interactable) return;
        b->interactable = false;
    }
    DailyPay::RaiseCoinHeader(false);
    eng::Vec3 from = posGold ? posGold->position() : eng::Vec3{};
    // A handle, because the dialog may be gone before the coins land.
    eng::Handle<WelcomeGiftDialog> self(this);
    DailyPay::FlyCoins(from, GOLD_WELLCOME_GIFT(), VirtualCurrencyFrom::WELCOME_GIFT, VirtualCurrencyValueType::FREE,
                       false, [self] {
                           if (auto* d = self.get()) d->Close();
                       });
}

void WelcomeGiftDialog::Close() {
    // A repeated call stops here, so the header is lowered once.
    if (_isClose) return;
    _isClose = true;
    Dialog::Close();
    DailyPay::LowerCoinHeader();
}
