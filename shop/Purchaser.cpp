/*
 * Takes a purchase from the buy click to saved goods. ClickBuyProduct remembers what was clicked
 * and passes the product id to the store, whose answer comes in a later frame. A success goes
 * straight to ProductPurchased or, when no click is waiting, to a confirmation dialog.
 * ProductPurchased grants the goods, sends the events and saves it all with the transaction id
 * before the store is told that the transaction is done. Once the store is ready,
 * SweepStoreProducts picks up what an earlier run left open. These steps share the click fields,
 * _productPending and the stored id lists.
 */
#include "shop/Purchaser.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "events/AchievementController.h"
#include "events/LuckySpinDialog.h"
#include "events/PiggyBankDialog.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/CUtilsTime.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/MonoUtils.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/ScreenFader.h"
#include "foundation/Timer.h"
#include "foundation/Toast.h"
#include "localisation/DataMultiLanguageController.h"
#include "level/LevelFigures.h"
#include "level/MainController.h"
#include "localisation/LanguageControl.h"
#include "modes/MainVipPuzzleController.h"
#include "modes/ModesSeam.h"
#include "online/AdsController.h"
#include "online/BIManager.h"
#include "online/FirebaseAnalyticsController.h"
#include "online/FirstShowInterDialog.h"
#include "online/LocalFunnel.h"
#include "shell/AssetBundleController.h"
#include "shell/DialogControllerNew.h"
#include "shop/ProductAnalytics.h"
#include "shop/RemoveAdsDialog.h"
#include "shop/SaleIAPDialog.h"
#include "shop/ShopAnalytics.h"
#include "shop/ShopDialog.h"

using ProductCatalogue::GrantKind;
using ProductCatalogue::ProductRow;
using PurchaseUserValue::PayingPredict;

namespace {

// Display names by item name; names not listed report themselves.
struct DisplayName {
    std::string_view nameItem, display;
};
constexpr DisplayName kDisplayNames[] = {
    {"lv1", "300 coins"},           {"lv2", "1650 coins"},
    {"lv3", "3600 coins"},          {"lv4", "7800 coins"},
    {"lv5", "30000 coins"},         {"removeads", "Remove Ads"},
    {"removeads_sale", "Remove Ads Sale"}, {"doublegold", "Double Coin"},
    {"spinpack", "Spin Pack"},      {"pack1", "Starter Pack"},
    {"pack2", "Junior Pack"},       {"pack3", "Pro Pack"},
    {"piggybank", "Piggy Bank"},    {"beepack2", "Fireflies Pack 2"},
    {"beepack3", "Fireflies Pack 3"}, {"bigestsale", "Bigest Sale"},
    {"beepack4", "Fireflies Pack 4"}, {"special_sale", "Special Sale"},
    {"pack5", "Genius Pack"},       {"dailydeal1", "Rotating 400 coins"},
    {"dailydeal2", "Rotating 800 coins"}, {"dailydeal3", "Rotating 4 hints"},
    {"dailydeal4", "Rotating 8 hints"}, {"dailydeal5", "Rotating 3 Pick-ups"},
    {"dailydeal6", "Rotating 6 Pick-ups"}, {"dailydeal7", "Rotating 2 Magic Wands"},
    {"dailydeal8", "Rotating 4 Magic Wands"}, {"dailydeal9", "Rotating 20 Bees"},
    {"dailydeal10", "Rotating 40 Bees"}, {"blackfridaybundle1", "Black Friday Bundle"},
    {"blackfridaybundle2", "Mega Sale Bundle"},
};

// Item names by product id suffix, for purchases that arrive without a click of their own.
struct SuffixName {
    std::string_view suffix, nameItem;
};
// A suffix is compared as a whole, so "removeadssale" is not taken for "removeads". All ten daily
// deals share the item name "daily_deal", so the name alone does not tell which deal was bought.
constexpr SuffixName kNamesBySuffix[] = {
    {"lv1", "lv1"}, {"lv2", "lv2"}, {"lv3", "lv3"}, {"lv4", "lv4"}, {"lv5", "lv5"},
    {"removeads", "removeads"}, {"removeadssale", "removeads_sale"}, {"doublegold", "doublegold"},
    {"spinpack", "spinpack"}, {"pack1", "pack1"}, {"pack2", "pack2"}, {"pack3", "pack3"}, {"pack4", "pack4"},
    {"pack5", "pack5"}, {"piggybank", "piggybank"}, {"supersale", "supersale"}, {"beepack1", "beepack1"},
    {"beepack2", "beepack2"}, {"beepack3", "beepack3"}, {"beepack4", "beepack4"}, {"bigestsale", "bigestsale"},
    {"specialsale", "special_sale"}, {"dailydeal1", "daily_deal"}, {"dailydeal2", "daily_deal"},
    {"dailydeal3", "daily_deal"}, {"dailydeal4", "daily_deal"}, {"dailydeal5", "daily_deal"},
    {"dailydeal6", "daily_deal"}, {"dailydeal7", "daily_deal"}, {"dailydeal8", "daily_deal"},
    {"dailydeal9", "daily_deal"}, {"dailydeal10", "daily_deal"}, {"sale1", "blackfridaybundle1"},
    {"sale2", "blackfridaybundle2"},
};

// The simulated store's price list (USD); the real stores keep their own.
struct StorePrice {
    std::string_view suffix;
    double price;
};
// StoreCatalogue builds the store's product list from these rows, so a product without a row here
// is not registered with the store.
constexpr StorePrice kPrices[] = {
    {"lv1", 0.99},         {"lv2", 4.99},        {"lv3", 9.99},        {"lv4", 19.99},      {"lv5", 49.99},
    {"removeads", 4.99},   {"removeadssale", 2.99}, {"doublegold", 4.99}, {"spinpack", 1.99}, {"pack1", 1.99},
    {"pack2", 2.99},       {"pack3", 6.99},      {"pack4", 29.99},     {"pack5", 14.99},    {"piggybank", 2.99},
    {"supersale", 4.99},   {"bigestsale", 49.99}, {"beepack1", 0.99},  {"beepack2", 2.99},  {"beepack3", 4.99},
    {"beepack4", 19.99},   {"specialsale", 4.99}, {"dailydeal1", 0.99}, {"dailydeal2", 1.99}, {"dailydeal3", 0.99},
    {"dailydeal4", 1.99},  {"dailydeal5", 0.99}, {"dailydeal6", 1.99}, {"dailydeal7", 0.99}, {"dailydeal8", 1.99},
    {"dailydeal9", 0.99},  {"dailydeal10", 1.99}, {"sale1", 4.99},     {"sale2", 49.99},
};

// The range is checked before the table is indexed, so a stray placement gives null, which the
// look-ups turn into an empty text or "none".
const ProductCatalogue::PlacementRow* PlacementOf(PlacementIAP placement) {
    int n = int(placement);
    if (n < 0 || n >= ProductCatalogue::PLACEMENT_COUNT) return nullptr;
    return &ProductCatalogue::Placements()[size_t(n)];
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    // A text of blanks alone has no first character to keep. Past this point the second search
    // must succeed, and e - b + 1 counts both ends: " ab " gives b = 1, e = 2 and a length of 2.
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Takes the member rather than a text, so the wording is looked up at the moment of showing, in
// the language then current.
void ToastSceneText(const DataMultiLanguageController::Texts DataMultiLanguageController::*field) {
    if (!Toast::instance) return;
    const auto& texts = DataMultiLanguageController::Current().*field;
    Toast::instance->ShowMessage(DataMultiLanguageController::Text(texts, LanguageControl::CurrentId()), 1.5f);
}

bool IsRemoveAdsKind(GrantKind kind) { return kind == GrantKind::REMOVE_ADS || kind == GrantKind::REMOVE_ADS_SALE; }

ItemFly FlyOf(VirtualCurrencyNameType type) {
    switch (type) {
        case VirtualCurrencyNameType::HINT: return ItemFly::HINT;
        case VirtualCurrencyNameType::PICK_UP: return ItemFly::PICKUP;
        case VirtualCurrencyNameType::FLASH: return ItemFly::MAGIC_WAND;
        case VirtualCurrencyNameType::BEE: return ItemFly::BEE;
        case VirtualCurrencyNameType::SPIN: return ItemFly::SPIN;
        case VirtualCurrencyNameType::ROCKET: return ItemFly::ROCKET;
        default: return ItemFly::COIN;
    }
}

// --- the screens around a purchase, each told only while it exists

void RefreshRemoveAdsButton() {
    // Only one play screen is told, and the main one comes first when both exist.
    if (MainController::instance)
        MainController::instance->CheckShowBtnRemoveAds(false);
    else if (MainVipPuzzleController::instance)
        MainVipPuzzleController::instance->CheckShowBtnRemoveAds();
}

// The first-interstitial offer sells remove-ads too: it goes once ads are gone.
void CloseFirstInterOffer() {
    if (DialogController* dc = DialogController::instance)
        if (auto* offer = dc->GetCurrentAs<FirstShowInterDialog>()) offer->Close();
}

// The spin label of an open wheel, then the first play screen (or home) that shows spins.
void SpinsChanged() {
    if (DialogController* dc = DialogController::instance)
        if (LuckySpinDialog* wheel = dc->GetLuckySpinDialog()) wheel->UpLabelSpin(false);
    LuckySpinDialog::RefreshScreenSpin();
}

void BeeCountChanged() {
    if (MainController::instance && LevelFigures::instance) LevelFigures::instance->SetNumBee(true, false);
}

void RefreshAllItems() {
    if (MainController::instance) MainController::instance->RefreshNumberAllItem();
    if (MainVipPuzzleController::instance) MainVipPuzzleController::instance->RefreshNumberAllItem();
}

// The held sale-banner record's option (a number in its text) and kind.
std::optional<Purchaser::SaleConfig> HeldSaleConfig() {
    const auto& held = AssetBundleController::BannerSaleConfigHeld();
    if (!held) return std::nullopt;
    Purchaser::SaleConfig config;
    config.typeEvent = held->typeEvent;
    // The number must use up the whole text: "2" gives 2, while "2x" or an empty text gives -1,
    // which the range check of the special sale rejects.
    auto [end, ec] = std::from_chars(held->option.data(), held->option.data() + held->option.size(), config.option);
    if (ec != std::errc() || end != held->option.data() + held->option.size()) config.option = -1;
    return config;
}

}  // namespace

// ---------------------------------------------------------------- catalogue look-ups

std::string Purchaser::GetNameItem(PlacementIAP placementIAP) {
    const auto* row = PlacementOf(placementIAP);
    return row ? std::string(row->nameItem) : std::string();
}

std::string Purchaser::GetProductId(PlacementIAP placementIAP) {
    const auto* row = PlacementOf(placementIAP);
    // A placement without a suffix sells no store product; returning here avoids an id made of the
    // prefix alone.
    if (!row || row->suffix.empty()) return "";
    return ProductCatalogue::ProductId(row->suffix);
}

std::string Purchaser::GetNameItem(const std::string& productId) {
    std::string_view id = productId;
    // Only ids with the catalogue's prefix are known. What is left after the prefix must equal a
    // suffix in the table, otherwise the name stays empty.
    if (!id.starts_with(ProductCatalogue::PRODUCT_PREFIX)) return "";
    id.remove_prefix(ProductCatalogue::PRODUCT_PREFIX.size());
    for (const auto& row : kNamesBySuffix)
        if (row.suffix == id) return std::string(row.nameItem);
    return "";
}

std::string Purchaser::ConvertItemNameToNameProduct(const std::string& nameItem) {
    for (const auto& row : kDisplayNames)
        if (row.nameItem == nameItem) return std::string(row.display);
    return nameItem;
}

std::string Purchaser::ConvertPlacementIAPToPromotion(PlacementIAP placementIAP) {
    const auto* row = PlacementOf(placementIAP);
    return row ? std::string(row->promotion) : "none";
}

std::vector<plat::StoreProductDefinition> Purchaser::StoreCatalogue() {
    std::vector<plat::StoreProductDefinition> out;
    for (const auto& p : kPrices) {
        plat::StoreProductDefinition def;
        def.id = ProductCatalogue::ProductId(p.suffix);
        // ProductPurchased and the sweep branch on this type: only consumables get their
        // transaction id recorded against a second grant.
        def.type = ProductCatalogue::IsNonConsumable(def.id) ? plat::ProductType::NonConsumable
                                                             : plat::ProductType::Consumable;
        def.localizedPrice = p.price;
        def.isoCurrencyCode = "USD";
        char buf[32];
        std::snprintf(buf, sizeof buf, "$%.2f", p.price);
        def.localizedPriceString = buf;
        out.push_back(std::move(def));
    }
    return out;
}

// ---------------------------------------------------------------- lifecycle

void Purchaser::Awake() {
    if (!instance) instance = this;
    // Set in Awake, so that the listener is in place before Start can initialize the store.
    plat::Store::Instance().SetListener(this);
}

void Purchaser::Start() {
    onRemoveAdsPurchasedClick = false;
    MyLog::LogWarning("#################### START IAP PURCHASER ");
    plat::Store& store = plat::Store::Instance();
    // A store that is already initialized keeps its catalogue, so a later Purchaser does not
    // register the products again.
    if (initializeStoreOnStart && !store.IsInitialized()) store.Initialize(StoreCatalogue());
}

void Purchaser::Update() {
    plat::Store::Instance().Pump();
    // The store may need several frames to become ready, so this is checked in each one. The flag
    // is set before the sweep and keeps Update from starting it again.
    if (plat::Store::Instance().IsInitialized() && !_fetchDone) {
        _fetchDone = true;
        SweepStoreProducts();
    }
}

void Purchaser::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
        // Without this the store would keep calling into an object that is gone.
        plat::Store::Instance().SetListener(nullptr);
    }
}

// ---------------------------------------------------------------- buy click

void Purchaser::ClickBuyProduct(PlacementIAP placementIAP, bool isBuySale, bool isRemoveAdsPurchase,
                                const std::string* customNameItem, const std::string& storeProductId) {
    MyLog::LogWarning("#################### IAPBUTTON : ClickBuyProduct");
    // All facts about the click are stored before the store is asked, because the result arrives
    // later with nothing but the product.
    _nameItem = GetNameItem(placementIAP);
    _promotion = ConvertPlacementIAPToPromotion(placementIAP);
    _placementIAP = placementIAP;
    // The custom name has to replace the catalogue's before BeginCheckout, so that the checkout
    // and the later purchase event carry the same item name.
    if (customNameItem) _nameItem = *customNameItem;
    _salePlacement = PurchaseAnalytics::SalePlacementIAP();
    PurchaseAnalytics::BeginCheckout(_nameItem, _salePlacement, _promotion);
    onRemoveAdsPurchasedClick = isRemoveAdsPurchase;
    // Read again in Grant, where it decides how many spins the spin pack pays.
    _isBuySale = isBuySale;
    // Marks the next success as the answer to this click; without it the success would go to the
    // confirmation dialog.
    _isClickBuyProduct = true;
    _isClickMistake = ShopAnalytics::IsUserIAPClickMistake();
    if (!_isClickMistake) CUtils::SetTapIAPToday(true);
    if (ScreenFader::instance) ScreenFader::instance->ShowLoading(false, false);
    // A product id given by the caller wins over the one of the placement.
    std::string productId = storeProductId.empty() ? GetProductId(placementIAP) : storeProductId;
    if (PurchaseNotices::instance) PurchaseNotices::instance->ShowLoadingIAP(productId);
    // The card's store button: the store reports the payment's result in a later frame.
    plat::Store::Instance().Purchase(productId);
}

// ---------------------------------------------------------------- store results

void Purchaser::IAPButton_ProductPurchased(const Product& product) {
    PurchaseNotices* notices = PurchaseNotices::instance;
    // A success without a waiting click, or one that arrives while a pending notice is up, is not
    // paid at once: the player confirms it in a dialog first. Without a notices object there is no
    // such dialog, so the purchase is granted directly.
    if (notices && (!_isClickBuyProduct || notices->HasShowPurchaseNotiPending())) {
        MyLog::Log("[IAP] ShowDialogConfirmProductPending form IAPButton_ProductPurchased");
        ShowDialogConfirmProductPending(product);
        return;
    }
    ProductPurchased(product, false);
}

void Purchaser::IAPButton_ProductPurchaseFAILED(const Product& product, plat::PurchaseFailureReason reason) {
    ToastSceneText(&DataMultiLanguageController::iap_buyProduceFalse);
    std::string error = plat::NameOf(reason);
    MyLog::LogWarning("#################### IAPBUTTON : Product Purchase FAILED: " + product.definition.id +
                      " PurchaseFailureReason: " + error);
    // The name is empty when no click set it; the placement's catalogue name then stands in for
    // the failure event.
    if (_nameItem.empty()) _nameItem = GetNameItem(_placementIAP);
    PurchaseAnalytics::PurchaseFail(_nameItem, _salePlacement, _promotion, error);
    // A cancel is noted only for a user who has no value yet, so it cannot replace the mark of an
    // earlier purchase. A click judged to be a mistake is not noted either.
    if (!_isClickMistake && PurchaseUserValue::GetPayingPredict() == PayingPredict::NONE)
        PurchaseUserValue::SetPayingPredict(PayingPredict::BUY_CANCEL);
    if (PurchaseNotices::instance) {
        PurchaseNotices::instance->HideLoadingIAP();
        PurchaseNotices::instance->ShowDialogPurchaseNoti(error);
    }
    // A failure ends the click like a success does, so the loading overlay goes and the next
    // report is not taken for this click.
    BuyProductFinished(false);
}

void Purchaser::ProductPurchased(const Product& product, bool ignorePushEvenntInAppPurchase) {
    const std::string& id = product.definition.id;
    MyLog::Log("#################### IAPBUTTON : Product Purchased " + id);
    // Only a consumable with a receipt goes through the bookkeeping of granted ids, which keeps a
    // second report of the same transaction from paying twice.
    bool consumable = product.definition.type == plat::ProductType::Consumable && product.hasReceipt;
    if (consumable && IsGranted(product)) {
        MyLog::Log("[IAP] transaction " + product.transactionID + " was granted before; finished, not granted again");
        // The goods were paid earlier and only the confirmation is still due, so it is sent again
        // and the click ends without a reward.
        FinishTransaction(product);
        if (PurchaseNotices::instance) PurchaseNotices::instance->HideLoadingIAP();
        BuyProductFinished(false);
        return;
    }
    std::optional<bool> isGoldPurchaser;
    {
        // Nothing of the purchase reaches the disk before all of it, its transaction id included.
        CPlayerPrefs::HeldSaves held;
        // An empty result means that no catalogue row matched, so the success toast and the user
        // value are skipped. A present value means the goods were granted, even when it is false:
        // it only tells whether the product counts as a gold purchase.
        isGoldPurchaser = Grant(product);
        if (isGoldPurchaser) {
            ToastSceneText(&DataMultiLanguageController::iap_text_purchaser_success);
            // The old value is read before it is replaced, as the new one depends on it:
            // BUY_CONSUME followed by a non-consumable gives BUY_BOTH, and so does the reverse.
            PayingPredict was = PurchaseUserValue::GetPayingPredict();
            if (ProductCatalogue::IsNonConsumable(id))
                PurchaseUserValue::SetPayingPredict(was == PayingPredict::BUY_CONSUME ? PayingPredict::BUY_BOTH
                                                                                     : PayingPredict::BUY_NON_CONSUME);
            else
                PurchaseUserValue::SetPayingPredict(was == PayingPredict::BUY_NON_CONSUME ? PayingPredict::BUY_BOTH
                                                                                         : PayingPredict::BUY_CONSUME);
            if (DialogController::instance)
                if (ShopDialog* shop = DialogController::instance->GetShopDialog()) {
                    shop->UpdateUI();
                }
        }
        // Has to run before BuyProductFinished, which clears onRemoveAdsPurchasedClick; this call
        // uses that flag to tell a purchase from a restore.
        CallSendBuyIAPSuccessfulEvent(product, ignorePushEvenntInAppPurchase);
        if (consumable) {
            // The set stops a repeated report within this run. The stored list does the same after
            // a restart, until FinishTransaction takes the id out again.
            _productPurchased.insert(product.transactionID);
            std::vector<std::string> ids = GrantedIds();
            ids.push_back(product.transactionID);
            StoreGrantedIds(ids);
        }
    }
    // The goods and the transaction id reach the disk in one save before the store hears that the
    // purchase is done; a crash in between leaves the transaction open and its id stored.
    if (CPlayerPrefs::Save(/*fold*/ true))
        FinishTransaction(product);
    else
        MyLog::LogError("[IAP] the purchase could not be saved; its transaction stays open");
    if (PurchaseNotices::instance) PurchaseNotices::instance->HideLoadingIAP();
    // A product without a catalogue row counts as no gold purchase, so an open sale dialog closes
    // at once.
    BuyProductFinished(isGoldPurchaser.value_or(false));
}

std::vector<std::string> Purchaser::GrantedIds() const {
    std::vector<std::string> ids;
    // With exceptions off, an empty or damaged text parses to a discarded value, which is no
    // array, and the list comes back empty. Entries that are not strings are dropped.
    nlohmann::json j = nlohmann::json::parse(CPlayerPrefs::GetString(PREF_GRANTED, ""), nullptr, false);
    if (j.is_array())
        for (const auto& id : j)
            if (id.is_string()) ids.push_back(id.get<std::string>());
    return ids;
}

void Purchaser::StoreGrantedIds(const std::vector<std::string>& ids) {
    CPlayerPrefs::SetString(PREF_GRANTED, nlohmann::json(ids).dump());
}

bool Purchaser::IsGranted(const Product& product) const {
    // Purchases without an id would all look alike, so an empty id must not match an earlier one.
    if (product.transactionID.empty()) return false;
    if (_productPurchased.count(product.transactionID)) return true;
    auto ids = GrantedIds();
    return std::find(ids.begin(), ids.end(), product.transactionID) != ids.end();
}

void Purchaser::FinishTransaction(const Product& product) {
    // Confirmed first, forgotten second. If the app stops in between, a later sweep drops the
    // leftover id; in the reverse order the store could still hold an open transaction that
    // nothing marks as granted, and it would be paid again.
    plat::Store::Instance().ConfirmPendingPurchase(product.definition.id);
    auto ids = GrantedIds();
    auto it = std::find(ids.begin(), ids.end(), product.transactionID);
    // Products whose id was not recorded, such as non-consumables, have nothing to remove and end
    // here.
    if (it == ids.end()) return;
    ids.erase(it);
    StoreGrantedIds(ids);
}

void Purchaser::CallSendBuyIAPSuccessfulEvent(const Product& product, bool ignore) {
    std::string id = Trim(product.definition.id);
    const ProductRow* row = ProductCatalogue::FindProduct(id);
    bool removeAds = row && IsRemoveAdsKind(row->kind);
    bool uncounted = removeAds && !onRemoveAdsPurchasedClick;  // a restore, not a purchase of this run
    float price = float(product.definition.localizedPrice);

    if (row && !row->purchaseEvent.empty()) {
        // For remove-ads the event goes out only after a click in this run, since a restore is no
        // new sale. Other products send it either way, and the funnel call is theirs alone.
        if (!removeAds || onRemoveAdsPurchasedClick) PurchaseAnalytics::SendEvent(std::string(row->purchaseEvent));
        if (!removeAds) LocalFunnel::CallPostLevelFunnelIAP();
    } else {
        MyLog::LogError("ERROR!!!!");
    }
    // A restore skips the revenue, the purchase count, the achievements and the bill.
    if (!uncounted) {
        // Read before it is raised below: with no earlier purchase today's state becomes 1, after
        // that 2.
        int count = PurchaseUserValue::NumberOfInAppPurchases();
        CUtils::SetStateBuyIAPToday(count < 1 ? 1 : 2);
        // Adds 70 percent of the list price: a 4.99 product adds about 3.49.
        PurchaseUserValue::SetTotalRevIAP(PurchaseUserValue::TotalRevIAP() + price * 0.7f);
        PurchaseUserValue::SetNumberOfInAppPurchases(count + 1);
        if (AchievementController::Instance) AchievementController::UpdateProgressQuestDaily(QuestEventDaily::Purchase);
        // Comes after the new count is stored, because the event reports that count; the first
        // purchase is sent as number 1.
        if (!ignore) PushEventInAppPurchase(product);
        Prefs::NumPurchaseAchievement(1);
        if (AchievementController::Instance) AchievementController::Instance->UpdateNumAchievement();
        if (AssetBundleController* banners = AssetBundleController::Instance(); banners && DialogControllerNew::instance)
            banners->FetchBannerSale();
        // Closes the open checkout. Left set, the first sweep of the next start could report this
        // purchase as a failure named "AppExit".
        Prefs::OnCheckOutIAP(false);
    }
    BIManager::PostLevelMaxProfileToDB();
    if (!uncounted && DialogControllerNew::instance)
        AddIapBill(eng::Clock::UtcNow().ToString(), id);
}

void Purchaser::PushEventInAppPurchase(const Product& product) {
    std::string orderId = GetOrderId(product);
    // The click fields are empty when the purchase was not started by a click in this run. The
    // stored checkout then fills them, and the item name has one more source, the product id.
    if (_salePlacement.empty()) _salePlacement = Prefs::SalePlacementIAP();
    if (_nameItem.empty()) _nameItem = Prefs::ItemNameCheckOutIAP();
    if (_promotion.empty()) _promotion = Prefs::PromotionCheckOutIAP();
    if (_nameItem.empty()) _nameItem = GetNameItem(Trim(product.definition.id));
    PurchaseAnalytics::InAppPurchase(_nameItem, _salePlacement, _promotion, PurchaseUserValue::NumberOfInAppPurchases(),
                                     orderId, float(product.definition.localizedPrice),
                                     product.definition.isoCurrencyCode);
}

std::string Purchaser::GetOrderId(const Product& product) {
    // Parsed without exceptions, so a missing or malformed receipt only leaves the order id empty
    // and does not break off the purchase.
    nlohmann::json receipt = nlohmann::json::parse(product.receipt, nullptr, false);
    if (!receipt.is_object()) return "";
    // A missing key or a value that is not a string gives an empty text. The next parse rejects
    // that, so each level fails in the same way.
    auto text = [](const nlohmann::json& j, const char* key) -> std::string {
        auto it = j.find(key);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    MyLog::Log("store: " + text(receipt, "Store"));
    MyLog::Log("payload: " + text(receipt, "Payload"));
    // The purchase data sits two JSON texts deep: Payload -> "json" -> orderId.
    nlohmann::json payload = nlohmann::json::parse(text(receipt, "Payload"), nullptr, false);
    if (!payload.is_object()) return "";
    nlohmann::json data = nlohmann::json::parse(text(payload, "json"), nullptr, false);
    if (!data.is_object()) return "";
    return text(data, "orderId");
}

void Purchaser::BuyProductFinished(bool isGoldPurchaser) {
    // Reached after a grant, a failure and a repeated report alike. Without this reset a later
    // purchase without a click would be taken for the answer to this one and skip its
    // confirmation.
    _isClickBuyProduct = false;
    onRemoveAdsPurchasedClick = false;
    if (ScreenFader::instance) ScreenFader::instance->HideLoading();
    RefreshAllItems();
    if (DialogController* dc = DialogController::instance) {
        if (SaleIAPDialog* sale = dc->GetSaleIAPDialog()) {
            if (isGoldPurchaser) {
                // The player may close the dialog within the 2 seconds. A handle then gives null
                // and the delayed close does nothing, where a plain pointer would dangle.
                eng::Handle<eng::Component> handle(static_cast<eng::Component*>(sale));
                Timer::Schedule(this, 2.f, [handle] {
                    if (auto* d = dynamic_cast<SaleIAPDialog*>(handle.get())) d->Close();
                });
            } else {
                // Without a gold purchase there is no delay, and the offer closes at once.
                sale->Close();
            }
        }
        if (ShopDialog* shop = dc->GetShopDialog()) {
            shop->UpdateUI();
        }
    }
}

void Purchaser::SetRemoveAds() {
    MyLog::LogWarning("#################### IAPBUTTON : SaveRemoveAdsStatus");
    // Tested before the flag is set, so the toast appears only when ads really go away; the sweep
    // calls this method again for a product that is already owned.
    if (!CUtils::IsAdsRemoved()) ToastSceneText(&DataMultiLanguageController::iap_removeAds_success);
    CUtils::SetRemoveAds(true);
    if (AdsController::instance) AdsController::instance->HideBanner();
}

void Purchaser::AddIapBill(const std::string& dateTime, const std::string& idIap) {
    nlohmann::json bill = nlohmann::json::parse(CUtils::GetIapBill(), nullptr, false);
    // A missing or damaged bill is replaced by an empty list, so the entry below always has an
    // array to go into; what the damaged text held is dropped.
    if (!bill.is_object() || !bill.contains("dataIapBill") || !bill["dataIapBill"].is_array())
        bill = {{"dataIapBill", nlohmann::json::array()}};
    bill["dataIapBill"].push_back("dateTime: " + dateTime + ", id: " + idIap);
    CUtils::SetIapBill(bill.dump());
}

// ---------------------------------------------------------------- grant

bool Purchaser::HasStartPoint() const { return posMoveGold && MonoUtils::instance; }

// Bought coins are credited at once, so that they are saved with the purchase; a flight only
// shows them arriving (the coin labels rise when it lands).
void Purchaser::PayCoins(int amount, std::function<void()> completion, bool setDownIndicator) {
    bool fly = HasStartPoint();
    CurrencyController::CreditBalance(amount, VirtualCurrencyFrom::PURCHASE, VirtualCurrencyValueType::IAP, "", !fly);
    if (fly) {
        // The balance already holds the coins, so the flight must not credit them a second time.
        // It takes over the completion, which is why the method returns right after it.
        MonoUtils::instance->MoveGoldAndUpdateUI(posMoveGold->position(), amount, std::move(completion),
                                                 setDownIndicator, VirtualCurrencyFrom::PURCHASE,
                                                 VirtualCurrencyValueType::IAP, "", true, false);
        return;
    }
    // Without a flight the completion runs here, so callers can count on it on both paths.
    if (completion) completion();
}

void Purchaser::AddItem(VirtualCurrencyNameType type, int amount, bool throughWallet) {
    // Two ways to add goods: the wallet takes the amount itself, while the direct way raises the
    // stored number and then reports the earning below.
    if (throughWallet) {
        CurrencyController::SetItems(type, amount, VirtualCurrencyFrom::PURCHASE, VirtualCurrencyValueType::IAP, "",
                                     true);
        return;
    }
    switch (type) {
        case VirtualCurrencyNameType::HINT: Prefs::numHint(Prefs::numHint() + amount); break;
        case VirtualCurrencyNameType::PICK_UP: Prefs::numPickUp(Prefs::numPickUp() + amount); break;
        case VirtualCurrencyNameType::FLASH: Prefs::numPowUp(Prefs::numPowUp() + amount); break;
        case VirtualCurrencyNameType::ROCKET: Prefs::NumRocket(Prefs::NumRocket() + amount); break;
        case VirtualCurrencyNameType::BEE: CurrencyController::SetBee(CurrencyController::GetBee() + amount); break;
        case VirtualCurrencyNameType::SPIN: Prefs::NumLuckySpin(Prefs::NumLuckySpin() + amount); break;
        // Coins are paid through PayCoins. The return, rather than a break, also keeps them out of
        // the earning event below.
        case VirtualCurrencyNameType::COIN: return;
    }
    if (FirebaseAnalyticsController::instance)
        FirebaseAnalyticsController::instance->EarnVirtualCurrency(
            type, amount, VirtualCurrencyFrom::PURCHASE, FirebaseAnalyticsController::GetCurrentPuzzleName(),
            FirebaseAnalyticsController::GetCurrentLevelName(), "");
}

std::optional<bool> Purchaser::Grant(const Product& product) {
    const ProductRow* row = ProductCatalogue::FindProduct(product.definition.id);
    if (!row) {
        MyLog::LogWarning("#################### IAPBUTTON : WARNING SOMETHING WRONG, PRODUCTID SETUP ERROR!!!");
        return std::nullopt;
    }
    // Turns false while the shop, the lucky spin or the sale dialog is open. Daily deals and the
    // Black Friday bundles pass false whatever is open.
    bool setDownIndicator = true;
    if (DialogController* dc = DialogController::instance)
        setDownIndicator = !(dc->GetShopDialog() || dc->GetLuckySpinDialog() || dc->GetSaleIAPDialog());

    // Only the first itemCount entries of the row are goods, so the loops below run over this span
    // and not over the whole row.
    auto items = std::span(row->items, size_t(row->itemCount));
    // A restored remove-ads purchase that this run did not click for.
    auto reportRestore = [&] {
        // A pending product is left out because ConfirmProductPending sends its own event.
        if (!onRemoveAdsPurchasedClick && !CUtils::IsAdsRemoved() && !_productPending)
            PurchaseAnalytics::RestorePurchase();
    };

    switch (row->kind) {
        case GrantKind::PLAIN:
        case GrantKind::BIGEST_SALE:
            if (row->kind == GrantKind::BIGEST_SALE) Prefs::IsBuyBigestSale(true);
            PayCoins(row->coins, nullptr, setDownIndicator);
            for (const auto& [type, amount] : items) AddItem(type, amount, false);
            if (row->kind == GrantKind::BIGEST_SALE) BeeCountChanged();
            break;
        case GrantKind::PACK1: {
            std::string saleEvent = "start_pack";
            // The number left is lowered by this purchase. With 1 left it becomes 0, and the
            // offer's end time is then set to the present moment.
            int left = CUtils::GetNumCanBuySalePack(saleEvent) - 1;
            CUtils::SetNumCanBuySalePack(saleEvent, left);
            if (left < 1)
                CUtils::SetTimeOffSale("time_end_starter_kit_sale", CUtils::ConvertDateTimeToString(eng::Clock::Now()));
            PayCoins(row->coins, nullptr, setDownIndicator);
            for (const auto& [type, amount] : items) AddItem(type, amount, false);
            break;
        }
        case GrantKind::REMOVE_ADS:
            // Must come before SetRemoveAds: it reports only while ads are not yet removed, so
            // afterwards it would stay silent.
            reportRestore();
            SetRemoveAds();
            RefreshRemoveAdsButton();
            // The offer's buy button goes once ads are removed.
            if (DialogController* dc = DialogController::instance)
                if (RemoveAdsDialog* offer = dc->GetRemoveAdsDialog()) offer->TurnOffButtonRemoveAds();
            break;
        case GrantKind::REMOVE_ADS_SALE:
            reportRestore();
            // The button refresh is also the completion, so it runs once more when the coins land,
            // besides the direct call below.
            PayCoins(row->coins, RefreshRemoveAdsButton, setDownIndicator);
            SetRemoveAds();
            RefreshRemoveAdsButton();
            if (DialogController* dc = DialogController::instance) {
                if (RemoveAdsDialog* offer = dc->GetRemoveAdsDialog()) offer->TurnOffButtonRemoveAds();
                CloseFirstInterOffer();
            }
            break;
        case GrantKind::SPIN:
            // The amount depends on the kind of click and not on the product: a sale click pays
            // the sale number of spins.
            AddItem(VirtualCurrencyNameType::SPIN, _isBuySale ? Const::NUM_SALE_SPIN_BUY_IAP : Const::NUM_SPIN_BUY_IAP,
                    false);
            Prefs::NumBuyedSpin(Prefs::NumBuyedSpin() + 1);
            Prefs::isBuySpin(true);
            SpinsChanged();
            break;
        case GrantKind::PIGGY_BANK:
            // The amount is what the piggy bank holds, not the row's coins. It is read now, before
            // the event is ended 2 seconds later.
            PayCoins(Prefs::NumberCointPiggyBankEvent(), nullptr, setDownIndicator);
            CUtils::SetIsBuyedPiggyBankEvent(true);
            Timer::Schedule(this, 2.f, [] {
                // Screens may have changed during the 2 seconds, so each object is looked up again
                // instead of being captured.
                if (!DialogController::instance || !DialogControllerNew::instance) return;
                if (auto* piggy = DialogController::instance->GetPiggyBankDialog()) piggy->Close();
                PiggyBank::EndEventPiggyBank();
                if (MainController::instance) MainController::instance->CheckShowIconPiggyBankAndRemoveAds();
            });
            break;
        case GrantKind::SUPER_SALE:
            PayCoins(row->coins, nullptr, setDownIndicator);
            CUtils::SetBuySuperSale();
            break;
        case GrantKind::BEE_PACK:
            for (const auto& [type, amount] : items) AddItem(type, amount, false);
            BeeCountChanged();
            CUtils::SetLevelVideoRewardBee(-1);
            break;
        case GrantKind::SPECIAL_SALE: {
            std::optional<SaleConfig> config = HeldSaleConfig();
            const auto& options = Const::OptionSpecial;
            // Without a held sale, or with an option outside the table, only the coins are paid.
            if (config && config->option >= 0 && size_t(config->option) < options.size()) {
                const auto& pairs = options[size_t(config->option)];
                // At most two pairs are paid, even when the option lists more. They go through the
                // wallet.
                for (size_t i = 0; i < pairs.size() && i < 2; ++i) AddItem(pairs[i].first, pairs[i].second, true);
            } else {
                MyLog::LogWarning("[IAP] special sale bought without a usable sale configuration");
            }
            // Only a held sale of the type "special" pays the X3 amount; another type, or no held
            // sale at all, pays the X2 amount.
            bool x3 = config && config->typeEvent == "special";
            PayCoins(x3 ? Const::IAP_GOLD_SPECIAL_EVENT_X3 : Const::IAP_GOLD_SPECIAL_EVENT_X2, nullptr, setDownIndicator);
            break;
        }
        // The deal's goods and its bought flag are stored at once; the tile turns done when the
        // flight lands.
        case GrantKind::DAILY_DEAL_COINS:
            // Set before the coins are paid: without a flight the completion raises the event at
            // once, and its listeners should already find the deal marked as bought.
            CUtils::IsBuyIAPDeal(true);
            PayCoins(row->coins, [] { OnDailyDealPurchase.Raise(); }, false);
            break;
        case GrantKind::DAILY_DEAL_ITEMS: {
            // A deal row must carry at least one item, and only the first is paid.
            auto [type, amount] = items[0];
            AddItem(type, amount, false);
            CUtils::IsBuyIAPDeal(true);
            auto done = [] { OnDailyDealPurchase.Raise(); };
            if (HasStartPoint())
                MonoUtils::instance->MoveGolds(FlyOf(type), posMoveGold->position(), done, 30, false,
                                               VirtualCurrencyFrom::PURCHASE, VirtualCurrencyValueType::IAP, false);
            else
                done();
            break;
        }
        case GrantKind::BLACK_FRIDAY: {
            bool mega = row->suffix == "sale2";
            PayCoins(row->coins, nullptr, false);
            // The goods come from the two lists in Const and go through the wallet; only the coins
            // are taken from the row.
            for (const auto& [type, amount] : mega ? Const::IAP_BLACK_FRIDAY_MEGA_BUNDLE : Const::IAP_BLACK_FRIDAY_BUNDLE)
                AddItem(type, amount, true);
            if (mega) BeeCountChanged();
            break;
        }
    }
    return row->isGoldPurchaser;
}

// ---------------------------------------------------------------- pending purchases

void Purchaser::InitProductPending() {
    MyLog::Log("[IAP] InitProductPending");
    std::string text = Prefs::TransactionIdPending();
    TransactionIdPending record;
    // An empty text is the normal state with nothing pending and gives no warning; only a stored
    // text that cannot be read does.
    if (!text.empty() && !TransactionIdPending::FromJson(text, record))
        eng::Log::Warning("[IAP] stored pending transactions unreadable; starting an empty list");
    _transactionIdPending = std::move(record);
}

void Purchaser::SweepStoreProducts() {
    plat::Store& store = plat::Store::Instance();
    if (!store.IsInitialized()) {
        MyLog::Log("[IAP] SweepStoreProducts: store not ready");
        return;
    }
    // Kept in a local before the flag changes, because the check for an abandoned checkout at the
    // end belongs to the first sweep alone.
    bool firstSweep = !_firstSweepDone;
    if (firstSweep) {
        InitSubscription();
        _firstSweepDone = true;
    }
    InitProductPending();
    // Rebuilt by each sweep, so a purchase that was settled since the last one is not offered
    // again.
    _productPurchasedNotCollectReward.clear();
    bool foundNewPending = false;
    std::vector<std::string> held;
    for (const Product& product : store.Products()) {
        if (!product.availableToPurchase) continue;
        if (product.definition.type == plat::ProductType::Consumable) {
            if (!product.hasReceipt) continue;
            // Noted before the skips below: the clean-up at the end drops granted ids that are not
            // in this list, and a transaction still in flight must keep its id.
            held.push_back(product.transactionID);
            // Its own report is on the way; the click that paid for it still waits.
            if (store.InFlight(product.definition.id)) continue;
            // Granted and saved before the app stopped: the store only has to hear it is done.
            if (IsGranted(product)) {
                // The store may hear of it only once the goods are on disk. If saving fails, the
                // transaction stays open and a later sweep tries again.
                if (CPlayerPrefs::Save()) FinishTransaction(product);
                continue;
            }
            // An id already in the stored list was found by an earlier sweep. It still goes to the
            // confirmation dialog but does not count as a new find.
            if (!_transactionIdPending.ContainId(product.transactionID)) {
                _transactionIdPending.transactionIds.push_back(product.transactionID);
                Prefs::TransactionIdPending(_transactionIdPending.ToJson());
                _productPending = product;
                foundNewPending = true;
            }
            _productPurchasedNotCollectReward.push_back(product);
        } else if (product.hasReceipt && ProductCatalogue::IsNonConsumable(product.definition.id)) {
            // The store holds a receipt although ads are not yet removed, so this is a restore or
            // a purchase whose grant was never reached. A new user gets only the restore event;
            // otherwise it is reported as a purchase and confirmed.
            if (!onRemoveAdsPurchasedClick && !CUtils::IsAdsRemoved()) {
                if (ConfigController::instance && ConfigController::instance->IsNewUser) {
                    PurchaseAnalytics::RestorePurchase();
                } else {
                    // ConfirmProductPending takes its product from this field and empties it at
                    // the end.
                    _productPending = product;
                    ConfirmProductPending();
                }
                PayingPredict was = PurchaseUserValue::GetPayingPredict();
                PurchaseUserValue::SetPayingPredict(was == PayingPredict::BUY_CONSUME ? PayingPredict::BUY_BOTH
                                                                                     : PayingPredict::BUY_NON_CONSUME);
            }
            // Called for each owned non-consumable, also when ads are already removed; the toast
            // is then skipped and the banner hidden again.
            SetRemoveAds();
        }
    }
    // Ids of transactions the store no longer holds are of no further use.
    auto granted = GrantedIds();
    std::erase_if(granted, [&](const std::string& id) { return std::find(held.begin(), held.end(), id) == held.end(); });
    // Written back only when something was dropped, which a change in size shows.
    if (granted.size() != GrantedIds().size()) StoreGrantedIds(granted);
    if (ModesSeam::vipCheckForNewDayByStartOrPause) ModesSeam::vipCheckForNewDayByStartOrPause();
    // A checkout still open at the first sweep means the last run ended before a result came. A
    // newly found pending payment shows that the money did go through, so no failure is reported
    // then.
    if (firstSweep && Prefs::OnCheckOutIAP() && !foundNewPending)
        PurchaseAnalytics::PurchaseFail(Prefs::ItemNameCheckOutIAP(), Prefs::SalePlacementIAP(),
                                        Prefs::PromotionCheckOutIAP(), "AppExit");
    // One dialog at a time: only the first open purchase is shown, and the rest stay open for a
    // later sweep.
    if (!_productPurchasedNotCollectReward.empty())
        ShowDialogConfirmProductPending(_productPurchasedNotCollectReward.front());
}

void Purchaser::ShowDialogConfirmProductPending(const Product& product) {
    PurchaseNotices* notices = PurchaseNotices::instance;
    if (!notices) return;
    // Set before the dialog opens, because ConfirmProductPending does nothing while this field is
    // empty.
    _productPending = product;
    notices->ShowDialogConfirmProductPending(product);
    notices->OnCloseDialogPurchaseNoti();
}

void Purchaser::ConfirmProductPending() {
    if (!_productPending) return;
    // Reports and closes the pending purchase only; no goods are granted in this method. The event
    // comes first, while the product is still held.
    PushEventInAppPurchase(*_productPending);
    auto& ids = _transactionIdPending.transactionIds;
    auto it = std::find(ids.begin(), ids.end(), _productPending->transactionID);
    // An id that is not in the list, such as that of a restored non-consumable, leaves the stored
    // record untouched and saves a write.
    if (it != ids.end()) {
        ids.erase(it);
        Prefs::TransactionIdPending(_transactionIdPending.ToJson());
    }
    MyLog::Log("[IAP] ConfirmProductPending called!");
    plat::Store::Instance().ConfirmPendingPurchase(_productPending->definition.id);
    // Emptied last, since the steps above read the product. A second call then returns at once and
    // sends no second event.
    _productPending.reset();
}
