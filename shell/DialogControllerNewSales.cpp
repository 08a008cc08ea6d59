// Sale timers and offers: which sale runs with its countdown texts, when a sale may show again,
// the out-of-hints offer, the Black Friday window, the special (banner) sale and the update prompt.
#include "engine/tween/NodeTweens.h"
#include "engine/web/WebConfig.h"
#include "shell/AssetBundleController.h"
#include "shop/IAPSaleManager.h"
#include "shop/ShopDialog.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/CUtilsTime.h"
#include "foundation/Const.h"
#include "foundation/DialogController.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Timer.h"
#include "online/AdsController.h"
#include "online/FirebaseAnalyticsController.h"
#include "shell/DialogControllerNew.h"
#include "shell/ShellAnalytics.h"
#include "shell/TextFields.h"

namespace Clock = eng::Clock;
using eng::DateTime;
using eng::TimeSpan;

namespace {
using TextFields::Split;
using TextFields::ToInt;
using TextFields::Trim;

// Six "-"-joined integers of a banner time; nothing when the count or a number is wrong.
std::optional<DateTime> BannerTime(const std::string& text, bool& badCount) {
    // Reads text such as "2030-1-2-0-0-0", with spaces allowed around the numbers. A wrong count
    // is reported through badCount, apart from an unreadable number, so that the caller can log
    // the two differently.
    auto parts = Split(Trim(text), '-');
    badCount = parts.size() != 6;
    if (badCount) return std::nullopt;
    int f[6];
    for (int i = 0; i < 6; ++i)
        if (!ToInt(Trim(parts[i]), f[i])) return std::nullopt;
    // Checked before construction, so numbers that form no real date give an empty result.
    if (!DateTime::IsValid(f[0], f[1], f[2], f[3], f[4], f[5])) return std::nullopt;
    return DateTime(f[0], f[1], f[2], f[3], f[4], f[5]);
}

TimeSpan Left(const std::string& storedMoment) {
    // Goes negative once the stored moment has passed; the callers compare it with a second or
    // zero.
    return CUtils::ConvertStringToDateTime(storedMoment) - Clock::Now();
}

void ViewItem(const std::string& promotion) {
    ShellAnalytics::SendEvent("view_item", {{"placement", "SALE_SPECIAL_IN_DIALOG"}, {"promotion", promotion}});
}

void Open(DialogType type) {
    if (DialogController::instance) DialogController::instance->ShowDialog(type, DialogShow::REPLACE_CURRENT);
}

// The fallback of 1 keeps the level gates below (over 12, over 8) closed while there is no
// ConfigController.
int LevelShown() { return ConfigController::instance ? ConfigController::instance->levelMaxReached + 1 : 1; }
}  // namespace

// Also the place where the countdown texts are refreshed. They change only when the answer is
// true, so after a sale ends the last text stays; read a text only after a true result, and call
// again for each new value.
bool DialogControllerNew::CheckTimeShowSale(DialogType dialogType) {
    auto running = [](const std::string& end, TimeSpan& left) {
        left = Left(end);
        // Asks for a full second, so a running sale never shows a countdown of zero.
        return left.TotalSeconds() >= 1;
    };
    TimeSpan left;
    switch (dialogType) {
        case DialogType::piggyBankDialog:
            if (!running(CUtils::GetTimeEndPiggyBank(), left)) return false;
            textTimePiggy = FormatTimeEnd(left);
            textTimePiggyShort = FormatTimePiggyShort(left);
            return true;
        case DialogType::SaleDoubleGold:
            if (!running(CUtils::GetTimeOffDoubleGoldSale(), left)) return false;
            textTimeDoubleSale = FormatTimeEnd(left);
            textTimeDoubleSaleShort = FormatTimeSaleShort(left);
            return true;
        case DialogType::SaleSpecial:
            if (!running(CUtils::GetTimeOffSpecialSale(), left)) return false;
            textTimeSpecialSale = FormatTimeEnd(left);
            textTimeSpecialSaleShort = FormatTimeSaleShort(left);
            return true;
        case DialogType::SaleRemoveAds:
            // These gates come before the timer: with ads removed, the sale counts as off even if
            // its stored end is still ahead.
            if (CUtils::IsAdsRemoved() || !Prefs::IsShowInterNewDay()) return false;
            if (!running(CUtils::GetTimeEndRemoveAdsSale(), left)) return false;
            textTimeRemoveAdsSale = FormatTimeEnd(left);
            textTimeRemoveAdsSaleInDialog = FormatTimeSaleRemoveAdsInDialog(left);
            return true;
        case DialogType::SaleBigest:
            if (!running(CUtils::GetTimeEndBigestSale(), left)) return false;
            textTimeBigestSale = FormatTimeEnd(left);
            textTimeBigestSaleShort = FormatTimeSaleShort(left);
            return true;
        // This sale has a fixed window and no stored end, and no text is refreshed here. Its
        // countdown comes from GetBlackFridaySaleTimeRemaining.
        case DialogType::BlackFridaySale: return CheckCanShowBlackFridaySale();
        default: return false;
    }
}

bool DialogControllerNew::IsSaleReady(DialogType dialogType) {
    // An empty text means that no next showing has been set, so the sale is due at once and the
    // text is not parsed. Otherwise it is due from one second before the stored moment.
    auto due = [](const std::string& next) { return next.empty() || Left(next).TotalSeconds() <= 1; };
    bool newUser = ConfigController::instance && ConfigController::instance->IsNewUser;
    switch (dialogType) {
        case DialogType::SaleDoubleGold: return !newUser && due(CUtils::GetTimeNextShowDoubleGoldSale());
        case DialogType::SaleSpecial: return !newUser && due(CUtils::GetTimeNextShowSpecialSale());
        case DialogType::SaleRemoveAds: {
            if (CUtils::IsAdsRemoved() || !Prefs::IsShowInterNewDay()) return false;
            std::string next = CUtils::GetTimeNextRemoveAdsSale();
            // The first showing needs only the ads gates above. Later ones also need the stored
            // moment reached, at least two interstitials counted today, no remove-ads dialog yet
            // this session, and level 13 or higher.
            if (next.empty()) return true;
            return Left(next).TotalSeconds() <= 1 && CUtils::GetCountInterShowInDay() > 1 &&
                   !(AdsController::instance && AdsController::instance->removeAdsDialogShowedInThisSession) && LevelShown() > 12;
        }
        // Types without a waiting time are ready by default, while CheckTimeShowSale answers false
        // for types it does not know.
        default: return true;
    }
}

bool DialogControllerNew::CheckTimeShowRemoveAds() {
    std::string text = CUtils::GetDateTimeRemoveAdsShow();
    // Allowed when no moment is stored or the stored one has been reached.
    return text.empty() || Left(text).TotalHours() <= 0;
}

// Picks one offer in a fixed order: the running special sale, then the sale offer, then the plain
// shop. The first check also refreshes the special sale's texts just before its dialog opens.
void DialogControllerNew::CheckShowSaleHint() {
    if (CheckTimeShowSale(DialogType::SaleSpecial)) {
        ViewItem("out_of_hint");
        Open(DialogType::SaleSpecial);
    } else if (IAPSaleManager::Instance && IAPSaleManager::Instance->CheckTimeSaleOffer()) {
        ViewItem("out_of_hint");
        Open(DialogType::SaleDialog);
    } else {
        // Set before the shop opens, so the placement is already in place for whatever happens in
        // it.
        if (auto* analytics = FirebaseAnalyticsController::instance) analytics->SalePlacementIAP = "out_of_hint";
        Open(DialogType::Shop);
        // The scroll waits 0.6 s after the shop is asked for. The player may have closed it by
        // then, so the shop is looked up again instead of being captured.
        Timer::Schedule(this, 0.6f, [] {
            auto* d = DialogController::instance;
            if (auto* shop = d && d->IsDialogShowing(DialogType::Shop) ? d->GetShopDialog() : nullptr) shop->ScrollToPack3();
        });
    }
}

bool DialogControllerNew::CheckCanShowBlackFridaySale() {
    DateTime now = Clock::Now();
    // Both ends of the window belong to it, and the sale opens from level 9.
    return now >= Const::TIME_START_BLACKFRIDAY_SALE && now <= Const::TIME_END_BLACKFRIDAY_SALE && LevelShown() > 8;
}

std::string DialogControllerNew::GetBlackFridaySaleTimeRemaining() {
    DateTime now = Clock::Now();
    // Tests only the end: before the window opens this still returns the time to its end, so pair
    // it with CheckCanShowBlackFridaySale.
    if (now > Const::TIME_END_BLACKFRIDAY_SALE) return "";
    return FormatTimeTextOnly(Const::TIME_END_BLACKFRIDAY_SALE - now);
}

bool DialogControllerNew::IsHasSpecialEvent() {
    const auto& config = AssetBundleController::BannerSaleConfigHeld();
    if (!config) {
        MyLog::Log("IsHasSpeicalEvent = false because BannerSaleConfig = null");
        return false;
    }
    if (!(AssetBundleController::Instance() && AssetBundleController::Instance()->BannerSaleIsReady())) {
        MyLog::Log("IsHasSpeicalEvent = false because banner sale is not loaded");
        return false;
    }
    // A special sale that is already running counts as the event without a look at the banner's
    // own window. It still needs the config and the loaded banner tested above.
    if (CheckTimeShowSale(DialogType::SaleSpecial)) {
        MyLog::Log("IsHasSpeicalEvent = true because In event");
        return true;
    }
    return SpeicalEventOnTime(config);
}

bool DialogControllerNew::SpeicalEventOnTime(const std::optional<BannerSaleConfig>& config) {
    if (!config) {
        MyLog::Log("IsHasSpeicalEvent = false because BannerSaleConfig = null");
        return false;
    }
    bool badStart = false, badEnd = false;
    auto start = BannerTime(config->timeStart, badStart);
    auto end = BannerTime(config->timeEnd, badEnd);
    // A wrong number of fields is logged as a config error. The next check covers fields that are
    // not numbers or form no date, and logs both texts.
    if (badStart || badEnd) {
        MyLog::LogError("IsHasSpeicalEvent Error bannerSaleConfig");
        return false;
    }
    if (!start || !end) {
        MyLog::LogError("IsHasSpeicalEvent error: " + config->timeStart + " / " + config->timeEnd);
        return false;
    }
    DateTime now = Clock::Now();
    // Both comparisons are strict, so the exact start and end moments lie outside the window.
    return (now - *start).TotalSeconds() > 0 && (*end - now).TotalSeconds() > 0;
}

bool DialogControllerNew::IsSpecialX3() {
    if (!AssetBundleController::BannerSaleConfigHeld()) {
        MyLog::Log("IsHasSpecialEvent = false because BannerSaleConfig = null");
        return false;
    }
    // Reading through the optional relies on the check above.
    return AssetBundleController::BannerSaleConfigHeld()->typeEvent == "special";
}

void DialogControllerNew::ShowDialogSaleSpecial() {
    // Stays 0 when the config or either banner time is missing. The stored end is then the present
    // moment, and CheckTimeShowSale does not report the sale as running.
    double seconds = 0;
    if (const auto& config = AssetBundleController::BannerSaleConfigHeld()) {
        bool bad = false;
        auto start = BannerTime(config->timeStart, bad);
        auto end = BannerTime(config->timeEnd, bad);
        if (start && end) seconds = (*end - Clock::Now()).TotalSeconds();
    }
    ViewItem("auto");
    // Stored before the dialog opens and the listeners are told, so both can already find the new
    // end. It equals the banner's end time, which ties the sale's countdown to the banner.
    CUtils::SetTimeOffSpecialSale(CUtils::ConvertDateTimeToString(Clock::Now().AddSeconds(seconds)));
    Open(DialogType::SaleSpecial);
    OnshowDialogSale();
}

void DialogControllerNew::OnshowDialogSale() {
    if (OnShowDialogSale.HasListeners()) OnShowDialogSale.Raise();
}

// Turns day/month/year into the year-first form with a time of day: "29/11/2030" gives
// "2030|11|29|0|0|0" as a start and "2030|11|29|23|59|59" as an end, so the last day counts in
// full. A wrong number of parts returns an empty text without a log; a part that is no number is
// logged.
std::string DialogControllerNew::ConvertDateTimeRemote(const std::string& data, bool isStart) {
    auto parts = Split(Trim(data), '/');
    if (parts.size() != 3) return "";
    int f[3];
    for (int i = 0; i < 3; ++i)
        if (!ToInt(Trim(parts[i]), f[i])) {
            MyLog::LogError("ConvertDateTimeRemote error: " + data);
            return "";
        }
    // The parts are written back from integers, so leading zeros vanish: "05" becomes "5".
    return std::to_string(f[2]) + "|" + std::to_string(f[1]) + "|" + std::to_string(f[0]) +
           (isStart ? "|0|0|0" : "|23|59|59");
}

void DialogControllerNew::ShowDialogUpdateGame() {
    if (updateGameDialog) {
        updateGameDialog->SetActive(true);
        if (auto* panel = updateGameDialog->GetChild(0)) {
            // The panel starts at no size so that the tween has something to grow from; OutBack
            // carries it slightly past full size before it settles.
            panel->localScale = {0, 0, 1};
            eng::Tweens::Scale(panel, 1.f, 0.3f).SetEase(eng::Ease::OutBack);
        }
    }
    // Set whether or not the dialog node exists, and not cleared when the player goes to the store
    // through UpdateGame.
    updateDialogShow = true;
}

void DialogControllerNew::UpdateGame() {
    std::string url = eng::WebConfig::Url("store", "/store/apps/details?id=com.korvana.quillfen");
    MyLog::Log("[Update] open " + url);
    if (openURL) openURL(url);
}
