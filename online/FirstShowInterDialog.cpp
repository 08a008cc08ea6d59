/*
 * Handles the two ways out of the notice: buying ad removal and closing it. Closing starts the
 * normal hiding first, then schedules the event that lets gameplay continue once the clip has had
 * time to play.
 */
#include "online/FirstShowInterDialog.h"

#include "foundation/CUtilsPrefs.h"
#include "foundation/MyLog.h"
#include "foundation/Timer.h"
#include "foundation/Toast.h"
#include "level/MainController.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"
#include "shop/Purchaser.h"

void FirstShowInterDialog::ClickBuyProduct() {
    if (CUtils::IsAdsRemoved()) {
        if (Toast::instance)
            Toast::instance->ShowMessage(DataMultiLanguage::Get("iap_removeAds_success", LanguageControl::CurrentId()), 1.5f);
        return;
    }
    if (auto* purchaser = Purchaser::instance)
        purchaser->ClickBuyProduct(PlacementIAP::REMOVE_ADS_IN_DIALOG, false, true);
    else
        MyLog::LogWarning("[ADS] remove-ads purchase is not available");
}

void FirstShowInterDialog::Close() {
    Dialog::Close();
    auto* main = MainController::instance;
    // Without a gameplay controller there is no owner for the timer, so OnNoticeClosed is not
    // raised.
    if (!main) return;
    // Bound to the gameplay controller: this dialog is destroyed when its clip ends.
    Timer::Schedule(main, hidingAnimation, [] { OnNoticeClosed.Raise(); });
}
