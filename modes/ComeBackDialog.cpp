/*
 * Fills in the gift dialog and pays the gift by one of two routes. OnClaimClick flies the plain
 * amount and leaves the hint and the closing to the flight's callback. VideoRewarded flies double
 * the coins and adds the hint without waiting. Both go through Inert first, which disables the
 * buttons and records the gift as claimed.
 */
#include "modes/ComeBackDialog.h"

#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/Prefs.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"
#include "modes/daily/DailyPay.h"
#include "online/FirebaseAnalyticsController.h"
#include "online/RewardedButton.h"

namespace {
std::string Ui(const char* key) { return DataMultiLanguage::Get(key, LanguageControl::CurrentId()); }
void SetText(const eng::Handle<eng::Text>& t, const std::string& s) {
    if (auto* p = t.get()) p->text = s;
}
}  // namespace

void ComeBackDialog::Start() {
    Dialog::Start();
    SetText(goldText, std::to_string(goldEarn));
    SetText(hintText, std::to_string(numItemEarn));
    SetText(title, Ui("comeback_dialog_title"));
    SetText(message, Ui("comeback_dialog_message_0"));
    SetText(claimButtonText, Ui("claim"));
    SetText(claimX2ButtonText, Ui("_double"));
    DailyPay::RaiseCoinHeader(false);
    // When the video button is unlocked, the plain claim button takes the btn_off sprite and size
    // but stays clickable.
    if (auto* rb = rewardedButton.get(); rb && rb->IsUnLock())
        if (auto* b = claimButton.get()) {
            if (auto* img = b->node()->GetComponent<eng::Image>()) img->sprite = btn_off;
            b->node()->SetSize(size_btn_off);
        }
}

void ComeBackDialog::Inert() {
    for (auto* b : {claimButton.get(), claimX2Button.get()})
        if (b) b->interactable = false;
    // Set before the coins are paid, so the gift already counts as claimed if the dialog goes away
    // during the flight.
    Prefs::IsClaimWelcomebackGift(true);
}

void ComeBackDialog::OnClaimClick() {
    // The flag stays set until the callback runs. Until then a second click ends here and Close
    // does nothing.
    if (_onMoveGold) return;
    _onMoveGold = true;
    Inert();
    eng::Vec3 from = posGold ? posGold->position() : eng::Vec3{};
    // The dialog may be gone when the callback runs, so it is reached through a handle that is
    // tested first. The hint count is captured by value and granted either way.
    eng::Handle<ComeBackDialog> self(this);
    DailyPay::FlyCoins(from, goldEarn, VirtualCurrencyFrom::COMEBACK_GIFT, VirtualCurrencyValueType::FREE, true,
                       [self, hints = numItemEarn] {
                           Prefs::numHint(Prefs::numHint() + hints);
                           if (auto* fa = FirebaseAnalyticsController::instance)
                               fa->EarnVirtualCurrency(VirtualCurrencyNameType::HINT, hints,
                                                       VirtualCurrencyFrom::COMEBACK_GIFT,
                                                       FirebaseAnalyticsController::GetCurrentPuzzleName(),
                                                       FirebaseAnalyticsController::GetCurrentLevelName(), "");
                           if (auto* d = self.get()) {
                               // Close returns early while this flag is set, so it must be cleared
                               // first.
                               d->_onMoveGold = false;
                               d->Close();
                           }
                       });
}

void ComeBackDialog::VideoRewarded() {
    ++rewarded;
    Inert();
    SetText(goldText, std::to_string(2 * goldEarn));
    eng::Vec3 from = posGold ? posGold->position() : eng::Vec3{};
    eng::Handle<ComeBackDialog> self(this);
    DailyPay::FlyCoins(from, 2 * goldEarn, VirtualCurrencyFrom::COMEBACK_GIFT, VirtualCurrencyValueType::REWARDED_AD,
                       true, [self] {
                           if (auto* d = self.get()) d->Close();
                           DailyPay::LowerCoinHeader();
                       });
    Prefs::numHint(Prefs::numHint() + numItemEarn);
}

void ComeBackDialog::Close() {
    if (_onMoveGold || !isShowing) return;
    Dialog::Close();
    DailyPay::LowerCoinHeader();
    DailyPay::ChainAfterGiftDialog(hidingAnimation);
}
