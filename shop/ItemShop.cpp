/*
 * Fills the shop's product and bee cards, decides which of them are visible, and sends their taps
 * on to a purchase. Init writes the labels, wires the buttons and registers where the paid coins
 * fly from; that origin is one shared field on the Purchaser, so a product card sets it again on
 * each tap. Visibility comes from two clocks, IAPSaleManager for the packs and DialogControllerNew
 * for the cycle sales, and a missing clock counts as no sale. The pending variants write labels
 * for a product that is being claimed and skip the sale checks. WriteGoods builds the labels from
 * the catalogue instead of the card's placement.
 */
#include "shop/ItemShop.h"

#include <algorithm>
#include <cctype>

#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/Const.h"
#include "foundation/DialogController.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "foundation/Toast.h"
#include "events/BlackFridaySaleDialog.h"
#include "shell/AssetBundleController.h"
#include "shell/BannerSaleConfig.h"
#include "shell/DialogControllerNew.h"
#include "shell/MemoryManager.h"
#include "shop/ProductCatalogue.h"
#include "shop/Purchaser.h"
#include "shop/SaleDialog.h"
#include "shop/ShopAnalytics.h"
#include "shop/ShopDialog.h"
#include "shop/ShopScreens.h"

namespace ShopCards {
std::string Amount(int n) { return "x" + std::to_string(n); }
// A label the card does not have is skipped, so callers can write a whole set of labels without
// checking each handle.
void SetText(const eng::Handle<eng::Text>& text, const std::string& value) {
    auto* t = text.get();
    if (!t) return;
    t->text = value;
    // A booster count's picture shows only beside a count (a coin pack has none).
    if (eng::Node* icon = t->node()->Find("Icon")) icon->SetActive(!value.empty());
}
void Toast(const std::string& message) {
    if (Toast::instance) Toast::instance->ShowMessage(message, 1.5f);
}

// Sums the goods per kind first and writes the labels once at the end. An unknown product id
// leaves every sum at 0, which empties all the labels.
void WriteGoods(ItemShop& card, const std::string& productId) {
    using T = VirtualCurrencyNameType;
    using ProductCatalogue::GrantKind;
    int coins = 0, hint = 0, pickup = 0, flash = 0, bee = 0, spin = 0;
    // Rockets count into the flash sum, since both share one label: 3 FLASH and 2 ROCKET show as
    // "x5". A type not listed here adds nothing.
    auto add = [&](T type, int amount) {
        switch (type) {
            case T::COIN: coins += amount; break;
            case T::HINT: hint += amount; break;
            case T::PICK_UP: pickup += amount; break;
            case T::FLASH:
            case T::ROCKET: flash += amount; break;
            case T::BEE: bee += amount; break;
            case T::SPIN: spin += amount; break;
        }
    };
    if (const auto* row = ProductCatalogue::FindProduct(productId)) {
        coins = row->coins;
        for (int i = 0; i < row->itemCount; ++i) add(row->items[i].first, row->items[i].second);
        // The bank's content is not fixed in the catalogue: the saved coin count replaces whatever
        // the row gave.
        if (row->kind == GrantKind::PIGGY_BANK) coins = Prefs::NumberCointPiggyBankEvent();
        if (row->kind == GrantKind::SPIN) spin = Const::NUM_SPIN_BUY_IAP;
        // Black Friday items come from the Const lists and are added on top of the row's coins and
        // items; the suffix "sale2" selects the mega bundle.
        if (row->kind == GrantKind::BLACK_FRIDAY)
            for (const auto& [type, amount] :
                 row->suffix == "sale2" ? Const::IAP_BLACK_FRIDAY_MEGA_BUNDLE : Const::IAP_BLACK_FRIDAY_BUNDLE)
                add(type, amount);
    }
    auto amount = [](int n) { return n > 0 ? Amount(n) : std::string(); };
    SetText(card.title, "");
    SetText(card.moreText, "");
    SetText(card.goldSaleText, "");
    // Coins and spins share this label, and coins win. With no coins and 10 spins it reads "x10";
    // with neither it is emptied.
    SetText(card.goldText, amount(coins > 0 ? coins : spin));
    SetText(card.hintText, amount(hint));
    SetText(card.pickupText, amount(pickup));
    SetText(card.flashText, amount(flash));
    SetText(card.beeText, amount(bee));
}
}  // namespace ShopCards

using ShopCards::Amount;
using ShopCards::SetText;

namespace {
void PlayButton() {
    if (Sound::instance) Sound::instance->PlayButton();
}

bool SaleManagerRuns(DialogType type) {
    return IAPSaleManager::Instance && IAPSaleManager::Instance->CheckTimeShowSale(type);
}
bool CycleRuns(DialogType type) {
    return DialogControllerNew::instance && DialogControllerNew::instance->CheckTimeShowSale(type);
}
// Purchases still allowed in the pack's run, stored under the pack's lower-case key.
int BuysLeft(PackSaleIAP pack) { return CUtils::GetNumCanBuySalePack(PackSaleKey(pack)); }

void SetShown(eng::Node* n, bool shown) {
    if (n) n->SetActive(shown);
}

// Clears the button before subscribing, so a repeated Init leaves one handler and a tap does not
// buy twice. This also removes handlers that others put on the button. The subscription is tied to
// the owner's lifetime.
void OnlyListener(const eng::Handle<eng::Button>& button, const eng::Component& owner, std::function<void()> fn) {
    if (auto* b = button.get()) {
        b->onClick.Clear();
        b->onClick.Subscribe(owner.lifetime(), std::move(fn));
    }
}

// The configured special-sale option as a row of Const::OptionSpecial.
int SpecialOption(const BannerSaleConfig& config) {
    // std::stoi throws on text without a leading number and on overflow; option then stays 0. The
    // clamp keeps the result a valid index: with 4 rows, "7" gives 3 and "-1" gives 0. The table
    // must hold at least one row, or the clamp's bounds would be reversed.
    int option = 0;
    try {
        option = std::stoi(config.option);
    } catch (...) {
        MyLog::Log("[SHOP] special sale option is no number: " + config.option);
    }
    return std::clamp(option, 0, int(Const::OptionSpecial.size()) - 1);
}

std::string Upper(std::string s) {
    // The cast matters for bytes above 127: where char is signed they would reach toupper as
    // negative values, which is undefined.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Uses the card's own node when no origin is wired. The Purchaser holds a single origin, so the
// last caller wins.
void SetPostMoveGold(const eng::Handle<eng::Node>& posMoveGold, eng::Node* self) {
    if (!Purchaser::instance) return;
    Purchaser::instance->posMoveGold = posMoveGold ? posMoveGold : self->handle();
}
}  // namespace

// --- ItemShop ---

void ItemShop::Init() {
    // Can be called again at each opening: labels and visibility are recomputed and OnlyListener
    // replaces the handlers. A card that InitLabel hides is still wired.
    InitLabel();
    OnlyListener(eng::HandleOf(node()->GetComponent<eng::Button>()), *this, [this] { OnClick(); });
    OnlyListener(toastButton, *this, [this] { ShowToast(); });
    InitPostMoveGold();
}

// A negative bee count leaves the bee label as it is, for packs without bees. Unlike WriteGoods, a
// 0 is written as "x0".
void ItemShop::WritePack(int gold, int hint, int pickup, int flash, int bee) {
    SetText(goldText, Amount(gold));
    SetText(hintText, Amount(hint));
    SetText(pickupText, Amount(pickup));
    SetText(flashText, Amount(flash));
    if (bee >= 0) SetText(beeText, Amount(bee));
}

// Sets texts and, for sale placements, visibility from the sales running at this moment. Nothing
// here follows a sale that starts or ends later; the card changes on the next call.
void ItemShop::InitLabel() {
    auto coinsWithBonus = [this](int gold, int bonus) {
        // For example, 1650 coins with a bonus of 10 give "x1650" and "+10%".
        SetText(goldText, Amount(gold));
        SetText(moreText, "+" + std::to_string(bonus) + "%");
    };
    auto blackFriday = [this](int coins, const std::vector<ItemAmount>& items) {
        // Items are read by position, not by type, so the order of the Const lists matters: 0
        // hint, 1 pickup, 2 bee, 3 flash. Index 3 comes before 2 because WritePack takes flash
        // before bee. With fewer than four items the card is shown but its labels are not written.
        bool shown = CycleRuns(DialogType::BlackFridaySale);
        SetShown(node(), shown);
        if (shown && items.size() >= 4) WritePack(coins, items[0].second, items[1].second, items[3].second, items[2].second);
    };
    switch (placementIAP) {
        case PlacementIAP::LV1:
            SetText(goldText, Amount(300));
            SetText(moreText, "");
            break;
        case PlacementIAP::LV2: coinsWithBonus(1650, 10); break;
        case PlacementIAP::LV3: coinsWithBonus(3600, 20); break;
        case PlacementIAP::LV4: coinsWithBonus(7800, 30); break;
        case PlacementIAP::LV5: coinsWithBonus(30000, 100); break;
        case PlacementIAP::REMOVE_ADS_IN_SHOP:
            // This card and SALE_REMOVE_ADS_IN_SHOP exclude each other: the cycle's sale decides
            // which one shows, and both hide once ads are removed.
            SetShown(node(), !CUtils::IsAdsRemoved() && !CycleRuns(DialogType::SaleRemoveAds));
            break;
        case PlacementIAP::SALE_REMOVE_ADS_IN_SHOP:
            SetText(goldText, Amount(600));
            SetShown(node(), !CUtils::IsAdsRemoved() && CycleRuns(DialogType::SaleRemoveAds));
            break;
        case PlacementIAP::SALE_DOUBLE_IN_SHOP:
            SetText(goldText, Amount(1200));
            SetText(goldSaleText, Amount(2400));
            // The starter kit has precedence: while it runs, the double-coin card stays hidden
            // even if its own sale is running.
            SetShown(node(), !SaleManagerRuns(DialogType::SaleStarterKit) && SaleManagerRuns(DialogType::SaleDoubleGold));
            break;
        case PlacementIAP::PACK1: {
            // A running sale is not enough: once the run's purchases are used up, the card hides
            // before the time is over.
            bool shown = SaleManagerRuns(DialogType::SaleStarterKit) && BuysLeft(PackSaleIAP::START_PACK) >= 1;
            SetShown(node(), shown);
            if (shown) {
                WritePack(1000, 5, 5, 20, 20);
                SetText(title, ShopText::Get("shopDialog_text_pack1"));
                SetText(moreText, ShopText::MoreBreakLine(300));
            }
            break;
        }
        case PlacementIAP::PACK2:
            WritePack(1000, 3, 3, 10, 10);
            SetText(title, ShopText::Get("shopDialog_text_pack2"));
            SetText(moreText, ShopText::MoreBreakLine(50));
            break;
        case PlacementIAP::PACK3:
            WritePack(3000, 7, 7, 35, 35);
            SetText(title, ShopText::Get("shopDialog_text_pack3"));
            SetText(moreText, ShopText::MoreBreakLine(80));
            break;
        // These placements are hidden whatever sale runs. The piggy bank still gets a text in
        // InitLabelPending.
        case PlacementIAP::PACK4:
        case PlacementIAP::PIGGY_BANK_IN_SHOP:
        case PlacementIAP::SALE_SUPER_IN_SHOP: SetShown(node(), false); break;
        case PlacementIAP::SALE_BIGEST_IN_SHOP: {
            bool shown = SaleManagerRuns(DialogType::SaleBigest) && BuysLeft(PackSaleIAP::BIGEST_SALE_EVER) >= 1;
            SetShown(node(), shown);
            if (shown) WritePack(30000, 50, 50, 250, 50);
            break;
        }
        case PlacementIAP::SALE_SPECIAL_IN_SHOP: {
            auto* cycle = DialogControllerNew::instance;
            // Needs both a special event and its running timer. InitSpecialSale shows the node
            // itself, so only the other branch hides it.
            bool shown = cycle && cycle->IsHasSpecialEvent() && cycle->CheckTimeShowSale(DialogType::SaleSpecial);
            if (shown)
                InitSpecialSale();
            else
                SetShown(node(), false);
            break;
        }
        case PlacementIAP::PACK5:
            WritePack(7000, 11, 11, 11, -1);
            SetText(moreText, ShopText::MoreBreakLine(80));
            break;
        case PlacementIAP::BLACKFRIDAY_BUNDLE_1:
            blackFriday(Const::IAP_BLACK_FRIDAY_BUNDLE_COINS, Const::IAP_BLACK_FRIDAY_BUNDLE);
            break;
        case PlacementIAP::BLACKFRIDAY_BUNDLE_2:
            blackFriday(Const::IAP_BLACK_FRIDAY_MEGA_BUNDLE_COINS, Const::IAP_BLACK_FRIDAY_MEGA_BUNDLE);
            break;
        default: break;
    }
}

void ItemShop::InitSpecialSale() {
    // Hides every option picture first, so one left from an earlier configuration does not stay
    // beside the chosen one.
    for (auto& o : optionSpecial)
        if (o) o->SetActive(false);
    SetShown(node(), true);
    if (auto* bg = bgSpecialSale.get())
        if (AssetBundleController* banners = AssetBundleController::Instance()) bg->sprite = banners->GetBannerSaleInShop();
    const auto& config = AssetBundleController::BannerSaleConfigHeld();
    // Only devices rated low get the event name as text; on others the title is left untouched.
    if (config && MemoryManager::Instance && MemoryManager::Instance->IsDeviceLevelLow())
        SetText(title, Upper(config->eventName));
    // Without a held configuration the first row is used.
    int option = config ? SpecialOption(*config) : 0;
    const auto& row = Const::OptionSpecial[size_t(option)];
    // The first reward label is for coins, so the row's two items go to the second and third.
    if (row.size() >= 2) {
        SetText(rewardText2, std::to_string(row[0].second));
        SetText(rewardText3, std::to_string(row[1].second));
    }
    // The index was clamped to the rows of Const::OptionSpecial, while this list is wired per card
    // and can be shorter, so it is checked again.
    if (option < int(optionSpecial.size()) && optionSpecial[size_t(option)]) optionSpecial[size_t(option)]->SetActive(true);
    bool x3 = DialogControllerNew::instance && DialogControllerNew::instance->IsSpecialX3();
    SetText(rewardText1, x3 ? "4000" : "2500");
    SetText(moreText, x3 ? "3X" : "2X");
}

// Labels for a product already bought and waiting to be claimed. Sale state is not asked, because
// a sale may have ended since the purchase and the card must still show.
void ItemShop::InitLabelPending() {
    // Compares enumerator values, so the order of PlacementIAP matters: a placement valued above
    // PACK5 is left untouched.
    if (int(placementIAP) > int(PlacementIAP::PACK5)) return;
    switch (placementIAP) {
        case PlacementIAP::LV1:
        case PlacementIAP::LV2:
        case PlacementIAP::LV3:
        case PlacementIAP::LV4:
        case PlacementIAP::LV5:
        case PlacementIAP::PACK2:
        case PlacementIAP::PACK3:
        // InitLabel only writes texts for these placements, so it can be reused without a sale
        // check hiding the card.
        case PlacementIAP::PACK5: InitLabel(); break;
        case PlacementIAP::SALE_REMOVE_ADS_IN_SHOP: SetText(goldText, Amount(600)); break;
        case PlacementIAP::SALE_DOUBLE_IN_SHOP:
            SetText(goldText, Amount(1200));
            SetText(goldSaleText, Amount(2400));
            break;
        case PlacementIAP::SPIN: SetText(goldText, Amount(10)); break;
        case PlacementIAP::PACK1:
            WritePack(1000, 5, 5, 20, 20);
            SetText(title, ShopText::Get("shopDialog_text_pack1"));
            SetText(moreText, ShopText::MoreBreakLine(300));
            SetShown(node(), true);
            break;
        case PlacementIAP::PIGGY_BANK_IN_DIALOG:
        // The saved coin count is written bare, without the "x" of the other amounts.
        case PlacementIAP::PIGGY_BANK_IN_SHOP: SetText(goldText, std::to_string(Prefs::NumberCointPiggyBankEvent())); break;
        case PlacementIAP::SALE_BIGEST_IN_SHOP:
            WritePack(30000, 50, 50, 250, 50);
            SetShown(node(), true);
            break;
        case PlacementIAP::SALE_SPECIAL_IN_SHOP:
        case PlacementIAP::SALE_SPECIAL_IN_DIALOG: InitSpecialSale(); break;
        default: break;
    }
}

// Hands the purchase to the first match: the shop dialog, then a current sale dialog, then a
// current Black Friday dialog. With none of them open the tap buys nothing. Only the shop dialog
// is told isSale.
void ItemShop::OnClick() {
    PlayButton();
    // Set again here because another card's Init may have replaced the shared origin since this
    // card's own.
    InitPostMoveGold();
    MyLog::Log("ItemShop Click btn");
    auto* dialogs = DialogController::instance;
    if (!dialogs) return;
    if (auto* shop = dialogs->GetShopDialog())
        shop->ClickBuyProduct(placementIAP, isSale, isRemoveAds);
    else if (auto* sale = dialogs->GetCurrentAs<SaleDialog>())
        sale->ClickBuyProduct(placementIAP, isRemoveAds);
    else if (auto* blackFriday = dialogs->GetCurrentAs<BlackFridaySaleDialog>())
        blackFriday->ClickBuyProduct(placementIAP, isRemoveAds);
}

// Shows the check-your-connection message without testing the connection itself.
void ItemShop::ShowToast() {
    PlayButton();
    MyLog::Log("ItemShop : Show Toast");
    ShopCards::Toast(ShopText::Get("iap_text_check_internet"));
}

void ItemShop::InitPostMoveGold() { SetPostMoveGold(posMoveGold, node()); }

// --- BeeItemShop ---

void BeeItemShop::WriteLabel() {
    // The shop and dialog placements of a pack share one amount. A placement that is no bee pack
    // gets both labels emptied.
    switch (placementIAP) {
        case PlacementIAP::BEE_PACK1_IN_SHOP:
        case PlacementIAP::BEE_PACK1_IN_DIALOG: SetText(numText, Amount(30)); break;
        case PlacementIAP::BEE_PACK2_IN_SHOP:
        case PlacementIAP::BEE_PACK2_IN_DIALOG: SetText(numText, Amount(100)); break;
        case PlacementIAP::BEE_PACK3_IN_SHOP:
        case PlacementIAP::BEE_PACK3_IN_DIALOG: SetText(numText, Amount(220)); break;
        case PlacementIAP::BEE_PACK4_IN_SHOP:
        case PlacementIAP::BEE_PACK4_IN_DIALOG: SetText(numText, Amount(1600)); break;
        default:
            SetText(numText, "");
            SetText(saleText, "");
            break;
    }
}

void BeeItemShop::Init() {
    // Only the shop placements are switched on here; a card in a dialog keeps the visibility it
    // had.
    switch (placementIAP) {
        case PlacementIAP::BEE_PACK1_IN_SHOP:
        case PlacementIAP::BEE_PACK2_IN_SHOP:
        case PlacementIAP::BEE_PACK3_IN_SHOP:
        case PlacementIAP::BEE_PACK4_IN_SHOP: node()->SetActive(true); break;
        default: break;
    }
    WriteLabel();
    OnlyListener(toastButton, *this, [this] { ShowToastInternet(); });
    OnlyListener(eng::HandleOf(node()->GetComponent<eng::Button>()), *this, [this] { OnClick(); });
}

void BeeItemShop::InitLabelPending() { WriteLabel(); }

// Unlike ItemShop, buys straight through the Purchaser without looking for an open dialog.
void BeeItemShop::OnClick() {
    PlayButton();
    if (Purchaser::instance) Purchaser::instance->ClickBuyProduct(placementIAP, false, false, nullptr);
    InitGoldMoveCoin();
}

void BeeItemShop::InitGoldMoveCoin() { SetPostMoveGold(posMoveGold, node()); }

void BeeItemShop::ShowToastInternet() {
    PlayButton();
    ShopCards::Toast(ShopText::Get("iap_text_check_internet"));
}

// --- CheckImpressionIAP ---

void CheckImpressionIAP::OnTriggerEnter2D(eng::Collider2D& other) {
    // A collider whose node carries neither kind of card is ignored. Nothing here empties the two
    // lists, so a card that scrolls out and back in is not reported again until their owner clears
    // them.
    eng::Node* n = other.node();
    if (!n) return;
    auto seen = [](const auto& list, const auto* card) {
        return std::any_of(list.begin(), list.end(), [card](const auto& h) { return h.get() == card; });
    };
    if (auto* card = n->GetComponent<ItemShop>(); card && !seen(itemShops, card)) {
        itemShops.push_back(eng::HandleOf(card));
        ShopAnalytics::ViewItem(card->placementIAP);
    } else if (auto* bee = n->GetComponent<BeeItemShop>(); bee && !seen(beeItemShops, bee)) {
        beeItemShops.push_back(eng::HandleOf(bee));
        ShopAnalytics::ViewItem(bee->placementIAP);
    }
}
