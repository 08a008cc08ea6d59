/*
 * Runs timed sale packs from two stored moments for each repeating pack: when its current run ends
 * and when the next may start. A four-second timer starts the runs that are due, and
 * CheckShowSaleInMain introduces them to the player, with the one-time starter offer going first.
 * SetActiveSalePack writes both moments, and CheckTimeShowSale reads the end and refreshes the
 * remaining-time text. An intro flag kept for each pack joins the two paths: the timer clears it
 * for a new run, and showing the pack sets it.
 */
#include "shop/IAPSaleManager.h"

#include <cctype>

#include "engine/Clock.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsTime.h"
#include "foundation/ConfigController.h"
#include "foundation/DialogController.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/MonoUtils.h"
#include "online/AdsController.h"
#include "shell/DialogControllerNew.h"
#include "shop/ShopAnalytics.h"

namespace {
// These are storage keys: renaming one would lose the moment already saved under it.
constexpr const char* kStarterEnd = "time_end_starter_kit_sale";
constexpr const char* kSpecialEnd = "TimeOffSpecialSale";
constexpr const char* kRemoveAdsEnd = "time_end_remove_ads_sale";
constexpr const char* kRemoveAdsNext = "time_next_remove_ads_sale";

std::string Moment(eng::DateTime t) { return CUtils::ConvertDateTimeToString(t); }

// Seconds from now to a stored moment; an empty or broken text reads as now.
double SecondsUntil(const std::string& stored) {
    return (CUtils::ConvertStringToDateTime(stored) - eng::Clock::Now()).TotalSeconds();
}

// Nothing stored means the sale has never been scheduled, so it is due. The last second already
// counts as due.
bool DueAt(const std::string& storedNext) { return storedNext.empty() || SecondsUntil(storedNext) <= 1; }

bool DialogShowing() { return DialogController::instance && DialogController::instance->IsDialogShowing(); }
}  // namespace

// These names also feed PackSaleKey, so changing one loses the intro flag and purchase count saved
// under the old key.
const char* PackSaleName(PackSaleIAP pack) {
    switch (pack) {
        case PackSaleIAP::START_PACK: return "START_PACK";
        case PackSaleIAP::DOUBLE_COIN: return "DOUBLE_COIN";
        case PackSaleIAP::SUPER_BUNDLE: return "SUPER_BUNDLE";
        case PackSaleIAP::EPIC_BUNDLE: return "EPIC_BUNDLE";
        case PackSaleIAP::BIGEST_SALE_EVER: return "BIGEST_SALE_EVER";
        default: return "NONE";
    }
}

std::string PackSaleKey(PackSaleIAP pack) {
    std::string key = PackSaleName(pack);
    for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

const char* IAPSaleManager::EndKey(PackSaleIAP pack) {
    switch (pack) {
        case PackSaleIAP::START_PACK: return kStarterEnd;
        case PackSaleIAP::DOUBLE_COIN: return "TimeOffDoubleGoldSale";
        case PackSaleIAP::SUPER_BUNDLE: return "TimeOffSuperSale";
        case PackSaleIAP::EPIC_BUNDLE: return "TimeOffEpicSale";
        case PackSaleIAP::BIGEST_SALE_EVER: return "time_end_biggest_sale";
        default: return "";
    }
}

// START_PACK has no case because it doesn't repeat: no next start is stored for it.
const char* IAPSaleManager::NextKey(PackSaleIAP pack) {
    switch (pack) {
        case PackSaleIAP::DOUBLE_COIN: return "TimeNextShowDoubleGoldSale";
        case PackSaleIAP::SUPER_BUNDLE: return "TimeNextSuperSale";
        case PackSaleIAP::EPIC_BUNDLE: return "TimeNextEpicSale";
        case PackSaleIAP::BIGEST_SALE_EVER: return "time_next_biggest_sale";
        default: return "";
    }
}

void IAPSaleManager::Awake() {
    Instance = this;
    // The models must exist before the timer below first fires, since its check loops over the
    // repeating packs.
    InitModel();
    InvokeRepeating("CheckActiveSalePack", 1.f, 4.f, [this] { CheckActiveSalePack(); });
    PackSales.clear();
}

// Clears the pointer only if it is still this object, so destroying an older manager doesn't drop
// a newer one.
void IAPSaleManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// SUPER_BUNDLE and EPIC_BUNDLE have keys and texts but no model here, so GetPackIAPModel finds
// nothing for them and SetActiveSalePack ignores them.
void IAPSaleManager::InitModel() {
    _packModels = {
        PackIAPModel(PackSaleIAP::START_PACK, 1.99f, "3X", 48, true, 7, 0, 24, 1),
        PackIAPModel(PackSaleIAP::DOUBLE_COIN, 3.99f, "2X", 24, false, 14, 1, 24, INT_MAX),
        PackIAPModel(PackSaleIAP::BIGEST_SALE_EVER, 49.99f, "200$", 24, false, 60, 1, 48, INT_MAX),
    };
    // Holds copies of the models with a repeat above zero; the timer and the intro loop go through
    // this list only. Later changes to _packModels would not reach it.
    _repeatPacks.clear();
    for (const auto& m : _packModels)
        if (m.repeat > 0) _repeatPacks.push_back(m);
}

std::optional<PackIAPModel> IAPSaleManager::GetPackIAPModel(PackSaleIAP pack) const {
    for (const auto& m : _packModels)
        if (m.packSaleIAP == pack) return m;
    return std::nullopt;
}

// Less than one second left counts as over. The text is then left as it was, so callers must go by
// the result and not by the text.
bool IAPSaleManager::Running(const std::string& storedEnd, std::string& text) {
    eng::TimeSpan left = CUtils::ConvertStringToDateTime(storedEnd) - eng::Clock::Now();
    if (left.TotalSeconds() < 1) return false;
    text = DialogControllerNew::FormatTimeTextOnly(left);
    return true;
}

// Asking also refreshes the text of the pack while its sale runs, so this is more than a plain
// query.
bool IAPSaleManager::CheckTimeShowSale(PackSaleIAP pack) {
    std::string* text = nullptr;
    switch (pack) {
        case PackSaleIAP::START_PACK: text = &TextTimeStaterSale; break;
        case PackSaleIAP::DOUBLE_COIN: text = &TextTimeDoubleSale; break;
        case PackSaleIAP::SUPER_BUNDLE: text = &TextTimeSuperSale; break;
        case PackSaleIAP::EPIC_BUNDLE: text = &TextTimeEpicSale; break;
        case PackSaleIAP::BIGEST_SALE_EVER: text = &TextTimeBigestSale; break;
        default: return false;
    }
    return Running(CUtils::GetTimeOffSale(EndKey(pack)), *text);
}

// The piggy bank has no clock and counts as running. The special and remove-ads sales are not
// packs and read end keys of their own; the remove-ads sale is over for a player whose ads are
// already removed.
bool IAPSaleManager::CheckTimeShowSale(DialogType type) {
    switch (type) {
        case DialogType::piggyBankDialog: return true;
        case DialogType::SaleStarterKit: return CheckTimeShowSale(PackSaleIAP::START_PACK);
        case DialogType::SaleDoubleGold: return CheckTimeShowSale(PackSaleIAP::DOUBLE_COIN);
        case DialogType::SaleSpecial: return Running(CUtils::GetTimeOffSale(kSpecialEnd), TextTimeSpecialSale);
        case DialogType::SaleRemoveAds:
            if (CUtils::IsAdsRemoved()) return false;
            return Running(CUtils::GetTimeOffSale(kRemoveAdsEnd), TextTimeRemoveAdsSale);
        case DialogType::SaleSuper: return CheckTimeShowSale(PackSaleIAP::SUPER_BUNDLE);
        case DialogType::SaleBigest: return CheckTimeShowSale(PackSaleIAP::BIGEST_SALE_EVER);
        default: return false;
    }
}

bool IAPSaleManager::IsSaleReady(PackSaleIAP pack) const {
    const char* key = NextKey(pack);
    // A pack without a next-start key has no cooldown to wait for.
    if (!*key) return true;
    return DueAt(CUtils::GetTimeNextSale(key));
}

// Only the remove-ads sale has a cooldown among the dialog types; the others are ready at once.
bool IAPSaleManager::IsSaleReady(DialogType type) const {
    if (type != DialogType::SaleRemoveAds) return true;
    if (CUtils::IsAdsRemoved()) return false;
    return DueAt(CUtils::GetTimeNextSale(kRemoveAdsNext));
}

// While a one-time pack runs, repeating packs are neither started nor introduced. The loop stops
// at the first running pack, so the texts of later ones are not refreshed by this call.
bool IAPSaleManager::CheckTimeSaleUnique() {
    for (const auto& m : _packModels)
        if (m.isOnly && CheckTimeShowSale(m.packSaleIAP)) return true;
    return false;
}

bool IAPSaleManager::CheckTimeSaleOffer() {
    for (const auto& m : _repeatPacks)
        if (CheckTimeShowSale(m.packSaleIAP)) return true;
    return false;
}

// Serves repeating packs only; the starter pack gets its end moment in ShowDialogSale.
void IAPSaleManager::SetActiveSalePack(PackSaleIAP pack) {
    auto model = GetPackIAPModel(pack);
    if (!model || model->repeat <= 0) return;
    eng::DateTime now = eng::Clock::Now();
    CUtils::SetTimeOffSale(EndKey(pack), Moment(now + eng::TimeSpan::FromHours(model->saleTime)));
    // The cooldown counts from the end of the run, not from its start: with a saleTime of 24 and a
    // cooldownTime of 24, the next run is due 48 hours from now.
    CUtils::SetTimeNextSale(NextKey(pack), Moment(now + eng::TimeSpan::FromHours(model->saleTime + model->cooldownTime)));
    if (pack == PackSaleIAP::BIGEST_SALE_EVER) CUtils::SetCountShowBigestSale(CUtils::GetCountShowBigestSale() + 1);
}

// Stamps the end moment before opening the dialog, so the sale is already running when the dialog
// shows. Types other than these two return without opening anything.
void IAPSaleManager::ShowDialogSale(DialogType type) {
    eng::DateTime now = eng::Clock::Now();
    if (type == DialogType::SaleStarterKit) {
        ShopAnalytics::ViewItem(PlacementIAP::PACK1, "auto");
        int hours = GetPackIAPModel(PackSaleIAP::START_PACK) ? GetPackIAPModel(PackSaleIAP::START_PACK)->saleTime : 48;
        CUtils::SetTimeOffSale(kStarterEnd, Moment(now + eng::TimeSpan::FromHours(hours)));
    } else if (type == DialogType::SaleRemoveAds) {
        if (AdsController::instance) AdsController::instance->removeAdsDialogShowedInThisSession = true;
        // Both moments count from now: the offer runs for 24 hours and may return after two days,
        // which leaves a one-day gap.
        CUtils::SetTimeNextSale(kRemoveAdsNext, Moment(now + eng::TimeSpan::FromDays(2)));
        CUtils::SetTimeOffSale(kRemoveAdsEnd, Moment(now + eng::TimeSpan::FromHours(24)));
        ShopAnalytics::ViewItem(PlacementIAP::SALE_REMOVE_ADS_IN_DIALOG, "auto");
    } else {
        return;
    }
    if (DialogController::instance) DialogController::instance->ShowDialog(type, DialogShow::REPLACE_CURRENT);
}

// Returns true when it has opened a sale. The starter offer comes first and ends the call, so the
// repeating packs wait for a later one.
bool IAPSaleManager::CheckShowSaleInMain(int currentPlayingLevel) {
    PackSales.clear();
    auto starter = GetPackIAPModel(PackSaleIAP::START_PACK);
    // The level must match exactly, and the stored flag keeps the offer from being made a second
    // time.
    if (starter && currentPlayingLevel == starter->levelStart && !DialogShowing() && !Prefs::IsShowStarterSale()) {
        ShowDialogSale(DialogType::SaleStarterKit);
        CUtils::SetNumCanBuySalePack(PackSaleKey(PackSaleIAP::START_PACK), starter->numCanBuy);
        Prefs::IsShowStarterSale(true);
        return true;
    }
    // Packs are introduced only when this counter is exactly 1. Without a ConfigController it is
    // 0, so none are.
    int passed = ConfigController::instance ? ConfigController::instance->LevelPassThisSession : 0;
    for (const auto& m : _repeatPacks) {
        if (currentPlayingLevel < m.levelStart || DialogShowing() || CheckTimeSaleUnique() || passed != 1) continue;
        std::string key = PackSaleKey(m.packSaleIAP);
        // Each run is introduced once; the flag stays set until CheckActiveSalePack clears it.
        if (CUtils::GetShowIntroSale(key)) continue;
        // A due pack starts its run here if the timer hasn't done so yet. A pack already running
        // is shown without restarting its clock, and one in its cooldown is skipped.
        if (IsSaleReady(m.packSaleIAP)) {
            SetActiveSalePack(m.packSaleIAP);
            CUtils::SetNumCanBuySalePack(key, m.numCanBuy);
        } else if (!CheckTimeShowSale(m.packSaleIAP)) {
            continue;
        }
        CUtils::SetShowIntroSale(key, true);
        PackSales.push_back(m.packSaleIAP);
    }
    if (!PackSales.empty()) {
        // One dialog serves all packs gathered above, so the list must be complete before it
        // opens.
        if (DialogController::instance) DialogController::instance->ShowDialog(DialogType::SaleDialog, DialogShow::REPLACE_CURRENT);
        // Set before the event goes out, so listeners already see it as true.
        AutoShowDialogSale = true;
        if (OnShowDialogSale.HasListeners()) OnShowDialogSale.Raise();
        return true;
    }
    AutoShowDialogSale = false;
    return false;
}

void IAPSaleManager::CheckActiveSalePack() {
    // The level after the highest one reached: with 13 reached, a pack whose levelStart is 14 can
    // begin.
    int newest = ConfigController::instance ? ConfigController::instance->GetLevelMaxReached() + 1 : 1;
    for (const auto& m : _repeatPacks) {
        bool ready = IsSaleReady(m.packSaleIAP);
        std::string key = PackSaleKey(m.packSaleIAP);
        if (newest >= m.levelStart && !CheckTimeSaleUnique() && ready) {
            SetActiveSalePack(m.packSaleIAP);
            // A new run needs a new introduction, so the flag from the last run is cleared.
            CUtils::SetShowIntroSale(key, false);
            CUtils::SetNumCanBuySalePack(key, m.numCanBuy);
            // The intro needs exactly one passed level. If the end-level dialog is up, the level
            // just finished counts as that one; otherwise the count restarts at 0 and the intro
            // waits for the next pass.
            if (ConfigController::instance)
                ConfigController::instance->LevelPassThisSession = MonoUtils::EndLevelDialogExists() ? 1 : 0;
            MyLog::Log("[SALE] run started: " + key);
        } else if (!ready && !CheckTimeShowSale(m.packSaleIAP)) {
            CUtils::SetShowIntroSale(key, false);
        }
    }
}
