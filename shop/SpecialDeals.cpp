/*
 * Builds the three daily-deal tiles and handles their taps. The shop turns the current date into
 * an index through an MD5 text and a string hash, then hands each tile a row id through Init; a
 * one-second timer clears the stored purchase flags after midnight and builds the tiles again. The
 * tiles keep no purchase state of their own: they read it from CUtils whenever Init runs, so a
 * payment has to store its flag or count before the tile is rebuilt. The store deal finishes
 * through Purchaser's event, the coin deal inside the tile.
 */
#include <openssl/evp.h>

#include <climits>
#include <cstdio>
#include <cstdint>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "events/AchievementController.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "foundation/MonoUtils.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "online/RewardedButton.h"
#include "shop/ItemShop.h"
#include "shop/Purchaser.h"
#include "shop/ShopScreens.h"
#include "shop/SpecialDealItem.h"

namespace {
void SetShown(const eng::Handle<eng::Node>& n, bool shown) {
    if (auto* node = n.get()) node->SetActive(shown);
}
void PlayButton() {
    if (Sound::instance) Sound::instance->PlayButton();
}
// Gives the index into the coin tile's picture lists. The order differs from StorePicture, where
// COIN takes place 0 and HINT moves to 1, so the two can't share a table. A type without a picture
// gives -1, which ShowPicture ignores.
int CoinPicture(VirtualCurrencyNameType t) {
    switch (t) {
        case VirtualCurrencyNameType::HINT: return 0;
        case VirtualCurrencyNameType::PICK_UP: return 1;
        case VirtualCurrencyNameType::FLASH: return 2;
        default: return -1;
    }
}
int StorePicture(VirtualCurrencyNameType t) {
    switch (t) {
        case VirtualCurrencyNameType::COIN: return 0;
        case VirtualCurrencyNameType::HINT: return 1;
        case VirtualCurrencyNameType::PICK_UP: return 2;
        case VirtualCurrencyNameType::FLASH: return 3;
        case VirtualCurrencyNameType::BEE: return 4;
        default: return -1;
    }
}
}  // namespace

// --- SpecialDealShop ---

std::string SpecialDealShop::GetMD5Hash(const std::string& input) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(input.data(), input.size(), digest, &len, EVP_md5(), nullptr) != 1) {
        MyLog::LogError("[DEAL] MD5 failed");
        return "";
    }
    std::string hex;
    // Room for two hex digits and the terminator. The zero-padded format keeps bytes below 16 two
    // digits wide, so the result has 32 characters.
    char byte[3];
    for (unsigned int i = 0; i < len; ++i) {
        std::snprintf(byte, sizeof byte, "%02x", digest[i]);
        hex += byte;
    }
    return hex;
}

// Characters at even positions feed h1 and those at odd positions h2, and a zero character ends
// the text. For "a", h1 becomes (5381 * 33) ^ 97 = 177604 while h2 stays 5381. The sums rely on
// unsigned wrap-around; changing any constant here changes every day's deals.
int SpecialDealShop::StringHash(const std::string& text) {
    uint32_t h1 = 5381, h2 = 5381;
    for (size_t i = 0; i < text.size(); i += 2) {
        auto c0 = static_cast<unsigned char>(text[i]);
        if (c0 == 0) break;
        h1 = (h1 * 33u) ^ c0;
        if (i + 1 >= text.size()) break;
        auto c1 = static_cast<unsigned char>(text[i + 1]);
        if (c1 == 0) break;
        h2 = (h2 * 33u) ^ c1;
    }
    return static_cast<int32_t>(h1 + h2 * 1566083941u);
}

int SpecialDealShop::IndexOfHash(int hash) {
    // INT_MIN has no positive int counterpart, so its magnitude is written out and gives index
    // 648. Other values are negated as usual: -1234 gives 234.
    uint32_t magnitude = hash == INT_MIN ? 2147483648u : uint32_t(hash < 0 ? -hash : hash);
    return int(magnitude % 1000u);
}

// Only the calendar day enters the hash, so reopening the shop on the same day gives the same
// index, from 0 to 999. Zero padding keeps the hashed text in one fixed form.
int SpecialDealShop::GenerateRandomNumberBasedOnDate(const eng::DateTime& now) {
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", now.Year(), now.Month(), now.Day());
    return IndexOfHash(StringHash(GetMD5Hash(date)));
}

// With duplicate ids the last row wins, and an unknown id gives null. The pointer leads into the
// list itself, so it must not be kept across a change of the list.
const DealCoinItems* SpecialDealShop::GetDealCoinItem(int id) const {
    const DealCoinItems* found = nullptr;
    for (const auto& row : dealCoinItemsList)
        if (row.id == id) found = &row;
    return found;
}

const IAPDealItem* SpecialDealShop::GetIAPDealItem(int id) const {
    const IAPDealItem* found = nullptr;
    for (const auto& row : iapDealItems)
        if (row.id == id) found = &row;
    return found;
}

void SpecialDealShop::Start() {
    ResetNewDay();
    InvokeRepeating("UpdateTimer", 0.f, 1.f, [this] { UpdateTimer(); });
}

// Sets the next reset to the coming midnight and rebuilds all three tiles. The remainder is passed
// on as a row id, not as a position, so the rows' ids have to run from 0 without gaps; an id
// without a row hides its tile.
void SpecialDealShop::ResetNewDay() {
    eng::DateTime now = eng::Clock::Now();
    timeToReset = now.Date().AddDays(1);
    todayIndex = GenerateRandomNumberBasedOnDate(now);
    if (auto* tile = adsReward.get()) tile->Init(-1);
    if (auto* tile = dealCoin.get()) {
        int n = int(dealCoinItemsList.size());
        tile->Init(n > 0 ? todayIndex % n : -1);
    }
    if (auto* tile = dealIAP.get()) {
        // The highest level reached plus one, or 1 without a ConfigController. The bee condition
        // below therefore holds from a reached level of 36.
        int newest = ConfigController::instance ? ConfigController::instance->GetLevelMaxReached() + 1 : 1;
        int n = int(iapDealItems.size());
        // Lowering the count takes the two highest ids out of the draw, so the bee rows have to be
        // the last two. With six rows and index 235 the id is 1 when they take part (235 % 6) and
        // 3 when they don't (235 % 4).
        if (!(CUtils::HasShowIntroBee() && newest >= 37)) n -= 2;  // the bee rows wait for the bee
        tile->Init(n > 0 ? todayIndex % n : -1);
    }
}

void SpecialDealShop::UpdateTimer() {
    // The midnight reset comes first, so the countdown never shows a span below zero.
    if (eng::Clock::Now() > timeToReset) {
        // The flags are cleared before ResetNewDay because the tiles read them while they are
        // being built; in the other order the new day would open with yesterday's done marks.
        CUtils::NumCollectAdsDeal(0);
        CUtils::IsBuyCoinDeal(false);
        CUtils::IsBuyIAPDeal(false);
        CUtils::NeedResetDailyDeal(false);
        ResetNewDay();
    }
    eng::TimeSpan left = timeToReset - eng::Clock::Now();
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", left.Hours(), left.Minutes(), left.Seconds());
    if (auto* t = timer.get()) t->text = clock;
}

// --- SpecialDealItem ---

void SpecialDealItem::Start() {
    // Only the store deal waits for the purchase event; on the other tiles dealToken_ keeps its
    // initial 0.
    if (specialDealType == SpecialDealType::DealIAP)
        dealToken_ = Purchaser::OnDailyDealPurchase.Subscribe(lifetime(), [this] { PurchaseIAPComplete(); });
}

void SpecialDealItem::OnDestroy() {
    Purchaser::OnDailyDealPurchase.Unsubscribe(dealToken_);
    // Releases the config's reference only if it still names this tile, so a claim made by another
    // tile survives this one's destruction.
    if (auto* config = ConfigController::instance; config && config->specialDealItem.get() == this)
        config->specialDealItem.reset();
}

// Replaces whatever the button did before. Init runs many times on one tile, and without the
// clearing a single tap would fire one action per build. An empty function leaves the button with
// no action.
void SpecialDealItem::OnlyListener(std::function<void()> fn) {
    auto* b = button.get();
    if (!b) return;
    b->onClick.Clear();
    if (fn) b->onClick.Subscribe(lifetime(), std::move(fn));
}

void SpecialDealItem::ResetState() {
    for (auto* list : {&listItemImage, &listItemShow})
        for (auto& h : *list) SetShown(h, false);
}

// Shows the same index in both lists, which may differ in length. It hides nothing itself, so
// ResetState has to come first or the previous deal's picture would stay visible.
void SpecialDealItem::ShowPicture(int index) {
    if (index < 0) return;
    for (auto* list : {&listItemImage, &listItemShow})
        if (index < int(list->size())) SetShown((*list)[size_t(index)], true);
}

// The free-coins tile ignores the id and is rebuilt from its counter alone. For the two deal tiles
// -1 means that there is no row to offer, and the whole tile is hidden.
void SpecialDealItem::Init(int id) {
    ++inits;
    lastInit = id;
    if (specialDealType == SpecialDealType::AdsReward) {
        InitAdsReward();
        return;
    }
    if (id == -1) {
        node()->SetActive(false);
        return;
    }
    node()->SetActive(true);
    if (specialDealType == SpecialDealType::DealCoin)
        InitDealCoin(id);
    else
        InitDealIAP(id);
}

void SpecialDealItem::InitAdsReward() {
    OnlyListener(nullptr);
    if (auto* b = button.get()) b->interactable = true;
    int n = CUtils::NumCollectAdsDeal();
    // The day's count picks the state: 0 is free for 25 coins, 1 to 3 ask for a video and show 50,
    // and from 4 on the tile is done and its button is off.
    bool free = n == 0, video = n >= 1 && n <= 3;
    CoinReward = free ? 25 : 50;
    SetShown(buyButton, free || video);
    SetShown(doneMark, !(free || video));
    if (free || video) {
        if (auto* p = priceText.get()) p->node()->SetActive(free);
        SetShown(watchAdButton, video);
    }
    ShopCards::SetText(amount, ShopCards::Amount(CoinReward));
    if (free) {
        OnlyListener([this] {
            PlayButton();
            if (auto* b = button.get()) b->interactable = false;
            OnClickAdsReward(CoinReward, false);
            AchievementController::UpdateProgressQuestDaily(QuestEventDaily::ScratchTicket);
        });
    } else if (video) {
        OnlyListener([this] {
            PlayButton();
            if (auto* b = button.get()) b->interactable = false;
            OnClickAdsReward(CoinReward, true);
        });
    } else if (auto* b = button.get()) {
        b->interactable = false;
    }
}

// The free branch pays at once, raises the count and rebuilds the tile, so a count of 0 becomes 1
// and the tile turns into the 50-coin video offer. The video branch pays nothing and leaves the
// count alone.
void SpecialDealItem::OnClickAdsReward(int numItem, bool isAds) {
    if (!isAds) {
        if (auto* b = button.get()) b->interactable = false;
        // Paid before the coins fly; the flight only shows them.
        bool fly = MonoUtils::instance != nullptr;
        CurrencyController::CreditBalance(numItem, VirtualCurrencyFrom::SHOP_COIN, VirtualCurrencyValueType::GAME, "", !fly);
        if (fly)
            MonoUtils::instance->MoveGoldAndUpdateUI(node()->position(), numItem, nullptr, false, VirtualCurrencyFrom::SHOP_COIN,
                                                     VirtualCurrencyValueType::GAME, "", true, false);
        // Counted at the tap: the free payment cannot be taken twice, even if the shop closes
        // while the coins fly.
        CUtils::NumCollectAdsDeal(CUtils::NumCollectAdsDeal() + 1);
        Init(-1);
        OnEarnFreeCoin.Raise();
        return;
    }
    // The tile, the amount and the reward type are stored before the video button is clicked, so
    // they are in place by the time the video starts.
    if (auto* config = ConfigController::instance) {
        config->specialDealItem = eng::Handle<SpecialDealItem>(this);
        config->specialDealNumItem = numItem;
        config->videoRewardType = VideoRewardType::SPECIAL_DEAL;
    }
    if (auto* video = rewardedButton.get())
        video->OnClick();
    else
        MyLog::Log("[DEAL] no rewarded video to start");
}

void SpecialDealItem::InitDealCoin(int id) {
    ResetState();
    if (auto* b = button.get()) b->interactable = true;
    itemId = id;
    const DealCoinItems* row = specialDealShop ? specialDealShop->GetDealCoinItem(id) : nullptr;
    if (!row) {
        MyLog::LogError("[DEAL] no coin deal row " + std::to_string(id));
        node()->SetActive(false);
        return;
    }
    ShopCards::SetText(amount, ShopCards::Amount(row->amount));
    ShowPicture(CoinPicture(row->itemType));
    ShopCards::SetText(saleOffBanner, std::to_string(row->offer) + "%");
    // Checked only after the amount, picture and percentage are set, so a deal already bought
    // still shows what it was, under its done mark.
    if (CUtils::IsBuyCoinDeal()) {
        SetShown(doneMark, true);
        SetShown(buyButton, false);
        OnlyListener(nullptr);
        if (auto* b = button.get()) b->interactable = false;
        return;
    }
    SetShown(doneMark, false);
    SetShown(buyButton, true);
    ShopCards::SetText(priceText, std::to_string(row->price));
    // The listener keeps its own copy of the row, so a later tap doesn't depend on a pointer into
    // the shop's list.
    DealCoinItems deal = *row;
    OnlyListener([this, deal] {
        if (CurrencyController::GetBalance() < deal.price) {
            ShopCards::Toast("You don't have enough coins");
            return;
        }
        if (auto* b = button.get()) b->interactable = false;
        BuyCoinDeal(deal);
    });
}

// Translates the item type into the flight's picture and the name used for the debit, then takes
// the coins before it gives the items. A refused debit gives nothing and turns the button back on,
// since the tap had turned it off.
void SpecialDealItem::BuyCoinDeal(const DealCoinItems& item) {
    ItemFly fly = ItemFly::HINT;
    ItemName name = ItemName::HINT;
    bool sells = true;
    switch (item.itemType) {
        case VirtualCurrencyNameType::FLASH: fly = ItemFly::MAGIC_WAND, name = ItemName::FLASH; break;
        case VirtualCurrencyNameType::PICK_UP: fly = ItemFly::PICKUP, name = ItemName::PICK_UP; break;
        case VirtualCurrencyNameType::HINT: break;
        default: sells = false; break;
    }
    if (sells) {
        if (!CurrencyController::DebitBalance(name, item.price, VirtualCurrencyFrom::NONE)) {
            ShopCards::Toast("You don't have enough coins");
            if (auto* b = button.get()) b->interactable = true;
            return;
        }
        Prefs::SetCurrencyUsedThisLevel(VirtualCurrencyNameType::COIN, item.price);
        CurrencyController::SetItems(item.itemType, item.amount, VirtualCurrencyFrom::COIN_PURCHASE,
                                     VirtualCurrencyValueType::FREE);
        // Stored with the items, so a restart during the flight cannot sell the deal again.
        CUtils::IsBuyCoinDeal(true);
    }
    // The flight can outlast the tile, so the callback holds a handle and rebuilds the tile only
    // if it still exists; the play counters are refreshed either way. Without MonoUtils the
    // callback runs at once.
    eng::Handle<SpecialDealItem> self(this);
    auto landed = [self] {
        CUtils::IsBuyCoinDeal(true);
        if (auto* tile = self.get(); tile && !tile->destroyed()) tile->Init(tile->itemId);
        ShopScreens::RefreshPlayCounters();
    };
    if (MonoUtils::instance)
        MonoUtils::instance->MoveGolds(fly, node()->position(), landed, 30, false, VirtualCurrencyFrom::COIN_PURCHASE,
                                       VirtualCurrencyValueType::FREE);
    else
        landed();
}

void SpecialDealItem::InitDealIAP(int id) {
    ResetState();
    itemId = id;
    const IAPDealItem* row = specialDealShop ? specialDealShop->GetIAPDealItem(id) : nullptr;
    if (!row) {
        MyLog::LogError("[DEAL] no store deal row " + std::to_string(id));
        node()->SetActive(false);
        return;
    }
    ShopCards::SetText(amount, ShopCards::Amount(row->amount));
    ShowPicture(StorePicture(row->itemType));
    ShopCards::SetText(saleOffBanner, std::to_string(row->offer) + "%");
    bool bought = CUtils::IsBuyIAPDeal();
    SetShown(doneMark, bought);
    SetShown(buyButton, !bought);
    // A button's position in the list stands for the row id, and product names count from 1: id 2
    // shows iapButtons[2], which buys "dailydeal3" under the placement two after DAILY_DEAL_1.
    // That arithmetic needs the daily-deal placements to be consecutive. Buttons from position 10
    // on get no listener here.
    for (size_t i = 0; i < iapButtons.size(); ++i) {
        SetShown(iapButtons[i], !bought && int(i) == id);
        auto* b = iapButtons[i] ? iapButtons[i]->GetComponent<eng::Button>() : nullptr;
        if (!b || i >= 10) continue;
        auto placement = PlacementIAP(int(PlacementIAP::DAILY_DEAL_1) + int(i));
        std::string product = ProductCatalogue::ProductId("dailydeal" + std::to_string(i + 1));
        b->onClick.Clear();
        b->onClick.Subscribe(lifetime(), [this, placement, product] {
            PlayButton();
            auto* purchaser = Purchaser::instance;
            if (!purchaser) return;
            // Set before the purchase starts, so that the purchaser already knows this tile as the
            // place its coins fly from.
            purchaser->posMoveGold = node()->handle();
            purchaser->ClickBuyProduct(placement, false, false, nullptr, product);
        });
    }
}

// Rebuilds the same row. The done mark appears only if the bought flag is already stored when the
// event arrives.
void SpecialDealItem::PurchaseIAPComplete() {
    Init(itemId);
    ShopScreens::RefreshPlayCounters();
}
