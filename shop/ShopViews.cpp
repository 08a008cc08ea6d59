/*
 * Builds in code the node trees of the shop, sale, pending-purchase, remove-ads, VIP and promotion
 * dialogs, plus the endless-reward overlay. RegisterTemplates binds builders to template paths,
 * and AssignSlots gives the dialog controller paths by dialog type, so both must spell a path
 * alike. A builder adds the dialog component to the root, makes the panel, mostly through
 * DialogViews::BuildShell, and stores handles to its nodes in that component. Node names are part
 * of the contract, since price labels and buy buttons are found by name. Later siblings draw over
 * earlier ones, so the order of creation matters too.
 */
#include "shop/ShopViews.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/anim/DialogClips.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/world/Collider2D.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "foundation/Music.h"
#include "foundation/MyButton.h"
#include "foundation/UiKit.h"
#include "online/RewardedButton.h"
#include "shop/AnimEndless.h"
#include "shop/DailyShoppingReward.h"
#include "shop/IAPSaleManager.h"
#include "shop/ItemShop.h"
#include "shop/PendingPurchase.h"
#include "shop/PromotionDialog.h"
#include "shop/PurchaseViews.h"
#include "shop/Purchaser.h"
#include "shop/RemoveAdsDialog.h"
#include "shop/SaleButtons.h"
#include "shop/ShopAnalytics.h"
#include "shop/SaleDialog.h"
#include "shop/SaleIAPDialog.h"
#include "modes/daily/Scratch.h"
#include "shop/ShopDialog.h"
#include "shop/SpecialDealItem.h"
#include "shop/VipBenefits.h"
#include "shop/VipMusicDialog.h"
#include "shop/VipRewardReClaimDialog.h"

using eng::Color;
using eng::Node;
using eng::Vec2;
namespace P = UiKit::Palette;

namespace ShopViews {
namespace {
// Cards sit in a list 600 wide, which leaves 20 on either side. The deal strip and the scratch
// card use the same width so that their edges line up with the product cards.
constexpr float kCardWidth = 560;
constexpr Color kCard{1.f, 0.93f, 0.78f, 1};
constexpr Color kGold{0.95f, 0.70f, 0.15f, 1};

eng::Handle<eng::Text> H(eng::Text* t) { return eng::HandleOf(t); }

// The body shared by product and bee cards. The vertical lists that hold them don't force children
// to expand, so the preferred size given here keeps the card's shape. The Button sits on the card
// itself, which makes the whole area react to a tap.
Node* CardNode(Node* parent, const std::string& name, float height, Color color = kCard) {
    Node* n = UiKit::Box(name, parent, {kCardWidth, height});
    UiKit::AddImage(n, "card", color);
    auto* button = n->AddComponent<eng::Button>();
    button->transition = eng::Selectable::Transition::Scale;
    auto* element = n->AddComponent<eng::LayoutElement>();
    element->preferredHeight = height;
    element->preferredWidth = kCardWidth;
    // The impression detector counts the card when its box enters the visible part of the list.
    auto* box = n->AddComponent<eng::BoxCollider2D>();
    box->size = {kCardWidth, height};
    return n;
}

// A product card with the labels every placement may use; the card writes what applies.
ItemShop* ProductCard(Node* parent, PlacementIAP placement, const std::string& name, float height = 150,
                      PackSaleIAP pack = PackSaleIAP::NONE) {
    Node* n = CardNode(parent, name, height);
    auto* card = n->AddComponent<ItemShop>();
    card->placementIAP = placement;
    card->packSaleIAP = pack;
    // The remove-ads sale carries both this flag and isSale; the plain offer carries only this
    // one.
    card->isRemoveAds = placement == PlacementIAP::REMOVE_ADS_IN_SHOP || placement == PlacementIAP::SALE_REMOVE_ADS_IN_SHOP;
    // PACK1 isn't listed although it gets a sale timer in the shop. BuildSaleIAP treats it the
    // same way: the starter kit has isSale false.
    card->isSale = placement == PlacementIAP::SALE_DOUBLE_IN_SHOP || placement == PlacementIAP::SALE_BIGEST_IN_SHOP ||
                   placement == PlacementIAP::SALE_REMOVE_ADS_IN_SHOP || placement == PlacementIAP::SALE_SPECIAL_IN_SHOP;
    // Rows hang from the card's top edge, so they follow its height: at 170 the title is at 57 and
    // the gold at 11, while at 110 they are at 27 and -19.
    float top = height / 2 - 28;
    card->title = H(UiKit::Display(UiKit::Label("Title", n, "", 28, {300, 40}, {-110, top}, P::Title)));
    card->goldText = H(UiKit::Display(UiKit::Label("Gold", n, "", 34, {170, 50}, {-110, top - 46}, P::Body)));
    // The coin picture is the amount's: it shows with the coins a card pays.
    Node* coins = UiKit::Box("Icon", card->goldText->node(), {58, 58}, {-122, 0});
    UiKit::AddImage(coins, "coins")->raycastTarget = false;
    coins->SetActive(false);
    card->goldSaleText = H(UiKit::Label("GoldSale", n, "", 30, {160, 44}, {10, top - 46}, kGold));
    // The bonus share sits over the buy button, clear of it.
    card->moreText = H(UiKit::Label("More", n, "", 24, {130, 30}, {210, std::max(top - 10, 28.f)}, P::Red));
    // Boosters stand 30 above the bottom edge, whatever the height.
    float row = -height / 2 + 30;
    // Each booster count beside its picture (the count's child: it shows only with a count).
    auto count = [&](const char* name, const char* picture, float x) {
        // The label is moved right by 8 and its picture sits 38 left of it, so for x -200 the
        // count is at -192 and the picture at -230, still inside the card's left edge at -280.
        eng::Text* label = UiKit::Label(name, n, "", 24, {60, 34}, {x + 8, row});
        Node* icon = UiKit::Box("Icon", label->node(), {34, 34}, {-38, 0});
        UiKit::AddImage(icon, picture)->raycastTarget = false;
        icon->SetActive(false);
        return H(label);
    };
    card->hintText = count("Hint", "hint", -200);
    card->pickupText = count("PickUp", "pickup", -110);
    card->flashText = count("Flash", "powerup", -20);
    card->beeText = count("Bee", "bee", 70);
    // Only a picture of a button: it has no Button component and lets raycasts through, so the tap
    // lands on the card. BuildPurchasePending finds it by the name "BuyButton" to hide it, and
    // PriceAndDiscount names the "Price" label inside it.
    Node* buy = UiKit::Box("BuyButton", n, {130, 60}, {210, -20});
    UiKit::AddImage(buy, "button", P::Green)->raycastTarget = false;
    UiKit::Display(UiKit::Label("Price", buy, UiKit::Tr("buy"), 28, {110, 44}, {0, 3}, eng::Color::White()));
    return card;
}

void NoAdsIcon(Node* card, float size, Vec2 pos) {
    UiKit::AddImage(UiKit::Box("NoAds", card, {size, size}, pos), "no_ads")->raycastTarget = false;
}

// The special offer starts as an ordinary product card and gains a banner, three reward labels and
// option nodes. Its extra handles are set only here, so a plain ProductCard with the same
// placement, as in the pending-purchase dialog, leaves them unset.
ItemShop* SpecialCard(Node* parent) {
    ItemShop* card = ProductCard(parent, PlacementIAP::SALE_SPECIAL_IN_SHOP, "SpecialSale", 200);
    Node* n = card->node();
    auto* bg = UiKit::AddImage(UiKit::Box("Banner", n, {kCardWidth - 20, 190}), "");
    bg->raycastTarget = false;
    // The banner was added last and would cover the labels; as first sibling it is drawn behind
    // them.
    n->GetChild(n->childCount() - 1)->SetAsFirstSibling();
    card->bgSpecialSale = eng::HandleOf(bg);
    card->rewardText1 = H(UiKit::Label("Reward1", n, "", 30, {140, 44}, {-160, -10}));
    card->rewardText2 = H(UiKit::Label("Reward2", n, "", 26, {100, 40}, {-20, -10}));
    card->rewardText3 = H(UiKit::Label("Reward3", n, "", 26, {100, 40}, {90, -10}));
    for (int i = 0; i < 5; ++i) {
        // The options share one position and start hidden, so two shown at the same time would
        // overlap. Their index in optionSpecial is their order of creation.
        Node* option = UiKit::Box("Option" + std::to_string(i), n, {200, 40}, {30, -60});
        option->SetActive(false);
        card->optionSpecial.push_back(option->handle());
    }
    return card;
}

// Bee packs use their own component type and therefore live in separate lists from the product
// cards. The buy picture keeps the names "BuyButton" and "Price", so the code that works by name
// handles both kinds of card.
BeeItemShop* BeeCard(Node* parent, PlacementIAP placement, const std::string& name) {
    Node* n = CardNode(parent, name, 110, Color(1.f, 0.96f, 0.70f, 1));
    auto* card = n->AddComponent<BeeItemShop>();
    card->placementIAP = placement;
    UiKit::AddImage(UiKit::Box("Icon", n, {80, 80}, {-220, 0}), "bee")->raycastTarget = false;
    card->numText = H(UiKit::Label("Num", n, "", 34, {200, 50}, {-80, 0}));
    card->saleText = H(UiKit::Label("Sale", n, "", 24, {120, 40}, {90, 0}, P::Red));
    Node* buy = UiKit::Box("BuyButton", n, {130, 60}, {210, 0});
    UiKit::AddImage(buy, "button", P::Green)->raycastTarget = false;
    UiKit::Display(UiKit::Label("Price", buy, UiKit::Tr("buy"), 28, {110, 44}, {0, 3}, eng::Color::White()));
    return card;
}

// Sale cards show the full price struck through above the store's, at the ratio of their offer.
struct CardDiscount {
    PlacementIAP placement;
    // Only the ratio of the pair matters to the offer: 9.99 to 4.99 is about 2, and 199.99 to
    // 49.99 about 4.
    float priceOriginal, discountPrice;
};
// An offer sold in both the shop and a dialog has a row for each placement, and the two should
// carry the same prices or the places would disagree. PACK1 needs just one row, because the
// starter kit dialog uses the shop's placement.
constexpr CardDiscount kDiscounts[] = {
    {PlacementIAP::SALE_DOUBLE_IN_SHOP, 9.99f, 4.99f},      {PlacementIAP::SALE_REMOVE_ADS_IN_SHOP, 4.99f, 2.99f},
    {PlacementIAP::PACK1, 5.99f, 1.99f},                    {PlacementIAP::SALE_BIGEST_IN_SHOP, 199.99f, 49.99f},
    {PlacementIAP::SALE_SPECIAL_IN_SHOP, 9.99f, 4.99f},     {PlacementIAP::SALE_DOUBLE_IN_DIALOG, 9.99f, 4.99f},
    {PlacementIAP::SALE_REMOVE_ADS_IN_DIALOG, 4.99f, 2.99f}, {PlacementIAP::SALE_BIGEST_IN_DIALOG, 199.99f, 49.99f},
    {PlacementIAP::SALE_SPECIAL_IN_DIALOG, 9.99f, 4.99f},
};

// A placement without a row gets no struck-through price, as with the coin packs and the super
// sale. The loop doesn't stop at the first match, so a placement must not be listed twice.
void DiscountFor(Node* control, PlacementIAP placement, const std::string& label) {
    for (const auto& d : kDiscounts)
        if (d.placement == placement) PurchaseViews::DiscountOn(control, d.priceOriginal, d.discountPrice, label);
}

// A sale card's time left, under its buy button; it hides itself once the sale has ended.
void SaleTimer(ItemShop* card, DialogType type) {
    // The text's centre is 17 above the card's bottom edge. On a card 170 high that is -68, so its
    // top at -55 stays below the buy button, which ends at -50.
    Node* n = card->node();
    float y = -n->sizeDelta.y / 2 + 17;
    eng::Text* text = UiKit::Label("TimeLeft", n, "", 20, {150, 26}, {210, y}, P::Red);
    auto* timer = text->node()->AddComponent<TextTimeEndSale>();
    timer->dialogType = type;
    timer->textTime = eng::HandleOf(text);
}

// Reads the placement from the card, so the card must have it before this runs. The store price is
// attached first and the discount then works on the same "Price" label.
void PriceAndDiscount(ItemShop* card) {
    PurchaseViews::PriceOn(card->node(), Purchaser::GetProductId(card->placementIAP));
    DiscountFor(card->node(), card->placementIAP, "Price");
}

// Bee packs get a store price but no discount call, as kDiscounts has no rows for them. Returning
// the card lets BuildShop nest the calls.
BeeItemShop* PricedBee(BeeItemShop* card) {
    PurchaseViews::PriceOn(card->node(), Purchaser::GetProductId(card->placementIAP));
    return card;
}

// One tile of the daily deals. The three tiles are 170 wide and stand at -185, 0 and 185, which
// leaves gaps of 15 and fills 540 of the strip's 560. What differs by type is the price text, the
// video button and the set of goods pictures.
SpecialDealItem* DealTile(Node* strip, const std::string& name, SpecialDealType type, float x, SpecialDealShop* shop) {
    Node* n = UiKit::Box(name, strip, {170, 190}, {x, -10});
    UiKit::AddImage(n, "card", kCard);
    auto* button = n->AddComponent<eng::Button>();
    auto* tile = n->AddComponent<SpecialDealItem>();
    tile->specialDealType = type;
    tile->specialDealShop = eng::HandleOf(shop);
    tile->button = eng::HandleOf(button);
    // Top down: the goods' picture with the offer beside it, the amount, the price.
    tile->amount = H(UiKit::Label("Amount", n, "", 30, {150, 36}, {0, 12}));
    tile->saleOffBanner = H(UiKit::Label("Offer", n, "", 22, {76, 30}, {44, 74}, P::Red));
    // A container, not a button: the tap belongs to the tile's own Button. For the store deal,
    // BuildDeals later puts real buttons inside it.
    Node* buy = UiKit::Box("Buy", n, {150, 50}, {0, -60});
    UiKit::AddImage(buy, "button", P::Green)->raycastTarget = false;
    tile->buyButton = buy->handle();
    // The store deal's own buttons take the price's place.
    tile->priceText = H(UiKit::Label("Price", buy, type == SpecialDealType::DealIAP ? "" : UiKit::Tr("free"), 24, {140, 40},
                                     {}, Color::White()));
    if (type == SpecialDealType::AdsReward) {
        Node* ad = UiKit::Box("WatchAd", buy, {40, 40}, {-50, 0});
        UiKit::AddImage(ad, "video")->raycastTarget = false;
        tile->watchAdButton = ad->handle();
        // The video button exists only on the free tile, so rewardedButton and watchAdButton stay
        // unset on the other two.
        auto* video = ad->AddComponent<RewardedButton>();
        video->videoRewardType = VideoRewardType::SPECIAL_DEAL;
        tile->rewardedButton = eng::HandleOf(video);
        // The free deal pays coins: their picture over the amount, as the other tiles show theirs.
        UiKit::AddImage(UiKit::Box("Item_coins", n, {64, 64}, {0, 60}), "coins")->raycastTarget = false;
    }
    // Has exactly the place and size of the buy box, so the two are meant to be swapped and not
    // shown together.
    Node* done = UiKit::Box("Done", n, {150, 50}, {0, -60});
    UiKit::Label("Text", done, UiKit::Tr("shop_done"), 26, {140, 40});
    done->SetActive(false);
    tile->doneMark = done->handle();
    // By the picture index the tile shows: the coin deal offers boosters only, the store deal
    // coins, boosters and bees.
    static const char* kCoinDealPictures[] = {"hint", "pickup", "powerup"};
    static const char* kStorePictures[] = {"coin", "hint", "pickup", "powerup", "bee"};
    const bool coinDeal = type == SpecialDealType::DealCoin;
    if (type == SpecialDealType::AdsReward) {  // the free deal pays coins
        UiKit::AddImage(UiKit::Box("Item_coin", n, {60, 60}, {-20, 60}), "coin")->raycastTarget = false;
        return tile;
    }
    // The position in listItemImage is the picture index, and it means different goods in each
    // deal: index 1 is the pick-up in the coin deal but the hint in the store deal. All start
    // hidden. The free tile returned above, so its list stays empty.
    for (int i = 0; i < (coinDeal ? 3 : 5); ++i) {
        const char* picture = coinDeal ? kCoinDealPictures[i] : kStorePictures[i];
        Node* pic = UiKit::Box(std::string("Item_") + picture, n, {60, 60}, {-20, 60});
        UiKit::AddImage(pic, picture)->raycastTarget = false;
        pic->SetActive(false);
        tile->listItemImage.push_back(pic->handle());
    }
    return tile;
}

// Builds the strip with its title, countdown and three tiles. The SpecialDealShop component is
// added before the tiles, because each tile stores a handle to it. The preferred height keeps the
// strip at 260 in the shop's vertical list.
void BuildDeals(Node* parent) {
    Node* strip = UiKit::Box("SpecialDeals", parent, {kCardWidth, 260});
    strip->AddComponent<eng::LayoutElement>()->preferredHeight = 260;
    UiKit::AddImage(strip, "panel_small", Color(0.93f, 0.86f, 1.f, 1));
    auto* shop = strip->AddComponent<SpecialDealShop>();
    UiKit::Display(UiKit::Label("Title", strip, UiKit::Tr("shop_daily_deals"), 28, {300, 40}, {-100, 105}, P::Title));
    shop->timer = H(UiKit::Label("Timer", strip, "", 26, {180, 40}, {170, 105}));
    shop->adsReward = eng::HandleOf(DealTile(strip, "FreeCoins", SpecialDealType::AdsReward, -185, shop));
    shop->dealCoin = eng::HandleOf(DealTile(strip, "CoinDeal", SpecialDealType::DealCoin, 0, shop));
    SpecialDealItem* store = DealTile(strip, "StoreDeal", SpecialDealType::DealIAP, 185, shop);
    shop->dealIAP = eng::HandleOf(store);
    shop->adsReward->priceText->text = UiKit::Tr("free");
    // Ten buttons lie on top of each other in the store tile's buy box, one per product and all
    // hidden. Products count from 1 and the list from 0: i = 8 makes "Store9" for "dailydeal9",
    // which belongs to row 8 below, 20 bees. Adding a product means extending both lists in step.
    for (int i = 0; i < 10; ++i) {
        auto* b = UiKit::MakeButton("Store" + std::to_string(i + 1), store->buyButton.get(), UiKit::Tr("buy"), {150, 50}, {},
                                    P::Green);
        PurchaseViews::PriceOn(b->node(), ProductCatalogue::ProductId("dailydeal" + std::to_string(i + 1)), "Text");
        b->node()->SetActive(false);
        store->iapButtons.push_back(b->node()->handle());
    }
    using T = VirtualCurrencyNameType;
    // Two rows each of hint, pick-up and flash, the three kinds the coin tile has pictures for.
    // The first number follows the row's position in the list.
    shop->dealCoinItemsList = {{0, T::HINT, 3, 30, 250},    {1, T::HINT, 5, 40, 380},  {2, T::PICK_UP, 3, 30, 300},
                               {3, T::PICK_UP, 5, 40, 450}, {4, T::FLASH, 2, 30, 300}, {5, T::FLASH, 4, 45, 520}};
    // One row per daily-deal product, in product order, matching what each product grants.
    shop->iapDealItems = {{0, T::COIN, 400, 50},   {1, T::COIN, 800, 60},   {2, T::HINT, 4, 50},
                          {3, T::HINT, 8, 60},     {4, T::PICK_UP, 3, 50},  {5, T::PICK_UP, 6, 60},
                          {6, T::FLASH, 2, 50},    {7, T::FLASH, 4, 60},    {8, T::BEE, 20, 50},
                          {9, T::BEE, 40, 60}};
}

// The cover rubbed away by the finger: its stamps are spots of the ticket's paper, and the eight
// probe points across it decide when it counts as scratched.
void BuildScratchTicket(DailyShoppingReward* card, Node* ticket) {
    // The same colour as the card built in BuildScratchCard. A stamp painted in it looks like a
    // hole through the foil, although nothing is cut out.
    const Color paper(0.85f, 0.95f, 1.f, 1);
    Node* cover = UiKit::Stretch("Cover", ticket);
    UiKit::AddImage(cover, "scratch_foil");
    auto* hint = UiKit::Display(UiKit::Label("Hint", cover, UiKit::Tr("shop_scratch"), 34, {280, 56}, {}, Color::FromRGBA8(0x4a, 0x52, 0x66)));
    hint->raycastTarget = false;
    // The collider covers the whole ticket, 420 by 100, matching the box that BuildScratchCard
    // makes.
    cover->AddComponent<eng::BoxCollider2D>()->size = {420, 100};
    card->objStampUp = cover->handle();
    auto* surface = cover->AddComponent<Scratch>();
    surface->isStartInitLstRenderers = true;
    surface->lstAreas.push_back(cover->handle());
    Node* stamps = UiKit::Stretch("Stamps", cover);
    surface->transParent = stamps->handle();
    // A pattern for the spots left by the finger: it stays inactive itself, and its collider
    // radius of 32 is half its 64 width, so the touch area equals the visible circle.
    Node* stamp = UiKit::Box("Stamp", cover, {64, 64});
    UiKit::AddImage(stamp, "circle", paper)->raycastTarget = false;
    stamp->AddComponent<eng::CircleCollider2D>()->radius = 32;
    stamp->SetActive(false);
    surface->maskObj = stamp->handle();
    // The probes are the centres of a 4 by 2 grid over the 420 by 100 ticket. Cells are 105 wide,
    // so the first centre is -210 + 52.5 = -157.5, and 50 high, which gives 25 and -25. A ticket
    // of another size needs new numbers here.
    for (float y : {25.f, -25.f})
        for (float x : {-157.5f, -52.5f, 52.5f, 157.5f})
            surface->objsBoxCheck.push_back(UiKit::Box("Probe", cover, {4, 4}, {x, y})->handle());
    card->scratch = eng::HandleOf(surface);
}

// Builds the free daily card around the scratch ticket and fills the handles of its component. The
// scroll rect doesn't exist as a parameter here, so BuildShop sets it on both the card and the
// scratch surface afterwards.
DailyShoppingReward* BuildScratchCard(Node* parent, ShopDialog* shop) {
    Node* n = UiKit::Box("DailyShoppingReward", parent, {kCardWidth, 180});
    n->AddComponent<eng::LayoutElement>()->preferredHeight = 180;
    UiKit::AddImage(n, "card", Color(0.85f, 0.95f, 1.f, 1));
    n->AddComponent<eng::CanvasGroup>();
    auto* card = n->AddComponent<DailyShoppingReward>();
    card->shopDialog = eng::HandleOf(shop);
    card->titleText = H(UiKit::Label("Title", n, "", 28, {400, 40}, {0, 65}, P::Title));
    Node* ticket = UiKit::Box("Ticket", n, {420, 100}, {0, -15});
    // Clips the stamps to the ticket, so rubbing near the edge doesn't paint over the rest of the
    // card. The mask's own graphic isn't drawn.
    card->mask = eng::HandleOf(ticket->AddComponent<eng::Mask>());
    card->mask->showMaskGraphic = false;
    BuildScratchTicket(card, ticket);
    // The prize lies on top of the rubbed-off cover and shows through as it goes.
    card->goldText = H(UiKit::Label("Gold", n, "", 36, {200, 50}, {0, -15}));
    // The same node as goldText: moving or scaling one affects the other.
    card->rtGoldEarnFree = card->goldText->node()->handle();
    // The centre is at 256 and the badge is 36 wide, so it ends at 274, just inside the card's
    // edge at 280.
    Node* badge = UiKit::Box("Noti", n, {36, 36}, {kCardWidth / 2 - 24, 70});
    UiKit::AddImage(badge, "count_badge")->raycastTarget = false;
    badge->AddComponent<eng::Animator>();
    card->noti = badge->handle();
    Node* countdown = UiKit::Box("Countdown", n, {420, 40}, {0, -60});
    auto* slider = countdown->AddComponent<eng::Slider>();
    // The slider only displays progress; the player can't drag it.
    slider->interactable = false;
    card->scratchNoText = eng::HandleOf(slider);
    card->timer = H(UiKit::Label("Timer", countdown, "", 24, {420, 40}));
    countdown->SetActive(false);
    Node* stars = UiKit::Box("StarEffect", n, {100, 100});
    stars->SetActive(false);
    card->starEffect = stars->handle();
    return card;
}

// One booster count in the header. The handle is written straight into the dialog's field through
// out. The "0" is a placeholder until ShopDialog::Start calls UpdateItemList.
void Counter(Node* header, const std::string& name, const std::string& icon, float x, eng::Handle<eng::Text>& out) {
    Node* box = UiKit::Box(name, header, {100, 60}, {x, 0});
    UiKit::AddImage(UiKit::Box("Icon", box, {44, 44}, {-24, 0}), icon)->raycastTarget = false;
    out = H(UiKit::Label("Count", box, "0", 28, {56, 44}, {26, 0}));
}

// Assembles the shop from back to front: panel, header, scrolling list with its cards, impression
// detector, coin balance, store strip and close button. Cards are registered in the dialog's lists
// as they are added, and ShopDialog::Start later initialises them from there. The order of the add
// calls is also the order on screen, since a vertical layout places them.
void BuildShop(Node& root) {
    auto* shop = root.AddComponent<ShopDialog>();
    Vec2 size{620, 1080};
    auto shell = DialogViews::BuildShell(root, *shop, size, UiKit::Tr("shop_title"), "");
    // BuildShell makes a message label that this dialog has no use for. The lookup isn't checked,
    // so the shell has to keep providing a node of that name.
    shell.panel->Find("Message")->SetActive(false);

    // Under the title ribbon: the coin balance, then the booster counters.
    Node* header = UiKit::Box("Header", shell.panel, {600, 70}, {0, size.y / 2 - 186});
    // Cards scroll away beneath the counters and the balance, up to the list's own top edge and
    // down to where its top padding ends.
    UiKit::AddImage(UiKit::Box("Backdrop", header, {600, 176}, {0, 18}), "", P::Panel);
    header->SetAsLastSibling();
    shop->headerCanvasGroup = eng::HandleOf(header->AddComponent<eng::CanvasGroup>());
    Counter(header, "Hint", "hint", -240, shop->hintText);
    Counter(header, "Flash", "powerup", -120, shop->flashText);
    Counter(header, "PickUp", "pickup", 0, shop->pickUpText);
    Counter(header, "Bee", "bee", 120, shop->beeText);
    Counter(header, "Rocket", "rocket", 240, shop->rocketText);

    // The list's top padding lies under the header counters.
    Node* scroll = UiKit::Box("Scroll", shell.panel, {600, size.y - 130}, {0, -35});
    scroll->AddComponent<eng::RectMask2D>();
    // Nearly invisible, but it gives the gaps between cards a surface that a drag can hit.
    UiKit::AddImage(scroll, "", Color(1, 1, 1, 0.01f));
    auto* rect = scroll->AddComponent<eng::ScrollRect>();
    rect->horizontal = false;
    Node* content = UiKit::Box("Content", scroll, {600, 2000});
    // Anchor and pivot at the top centre make the content grow downwards, so its top stays put
    // when the height changes. The 2000 is provisional: ShopDialog::SetSizeCanvastItem replaces it
    // with the list's real height.
    content->anchorMin = {0.5f, 1};
    content->anchorMax = {0.5f, 1};
    content->pivot = {0.5f, 1};
    rect->content = content->handle();
    shop->scrollRect = eng::HandleOf(rect);
    shop->rectContentSize = content->handle();
    Node* items = UiKit::Box("Items", content, {600, 2000});
    items->anchorMin = items->anchorMax = items->pivot = {0.5f, 1};
    auto* layout = items->AddComponent<eng::VerticalLayoutGroup>();
    layout->spacing = 12;
    layout->childAlignment = eng::TextAnchor::UpperCenter;
    // Without this the group would stretch cards to fill spare room instead of using their
    // preferred size.
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    // The scroll box is 950 high around -35, so its top is at 440, and 155 below that is 285. The
    // header's backdrop ends at 354 + 18 - 88 = 284, so the first card begins right under it.
    // ShopDialog::Start sets this padding again, to 225 on tall screens.
    layout->padding.top = 155;
    // Lets the list's height follow its visible cards; that height is what the scroll content
    // takes over.
    items->AddComponent<eng::ContentSizeFitter>()->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
    shop->itemShopSize = items->handle();

    shop->dailyShoppingReward = eng::HandleOf(BuildScratchCard(items, shop));
    // Both the card and its scratch surface need the list's scroll rect, as a finger rubbing the
    // ticket moves inside the same scrolling area.
    shop->dailyShoppingReward->scrollRect = eng::HandleOf(rect);
    shop->dailyShoppingReward->scratch->scrollRect = eng::HandleOf(rect);
    BuildDeals(items);
    // Puts a card in the list that Start, UpdateUI and InitAllPlacement go through, and prices it.
    // A card that skips this step is never initialised by the dialog.
    auto add = [&](ItemShop* card) {
        shop->itemShops.push_back(eng::HandleOf(card));
        PriceAndDiscount(card);
    };
    // The dialog type tells the timer which sale to follow. It must fit the card's placement,
    // since nothing here compares the two.
    auto addSale = [&](ItemShop* card, DialogType type) {
        add(card);
        SaleTimer(card, type);
    };
    addSale(SpecialCard(items), DialogType::SaleSpecial);
    addSale(ProductCard(items, PlacementIAP::PACK1, "Pack1", 170, PackSaleIAP::START_PACK), DialogType::SaleStarterKit);
    addSale(ProductCard(items, PlacementIAP::SALE_BIGEST_IN_SHOP, "BigestSale", 170, PackSaleIAP::BIGEST_SALE_EVER),
            DialogType::SaleBigest);
    addSale(ProductCard(items, PlacementIAP::SALE_DOUBLE_IN_SHOP, "DoubleGold", 130, PackSaleIAP::DOUBLE_COIN),
            DialogType::SaleDoubleGold);
    ItemShop* saleRemoveAds = ProductCard(items, PlacementIAP::SALE_REMOVE_ADS_IN_SHOP, "SaleRemoveAds", 130);
    // The title is written here because the card was built with an empty one; it is set before the
    // card is registered.
    saleRemoveAds->title->text = ShopText::Get("shop_title_remove_ads_sale");
    // The sale pays coins beside the removal: the offer's sign stands between the coins and the price.
    NoAdsIcon(saleRemoveAds->node(), 72, {44, -10});
    addSale(saleRemoveAds, DialogType::SaleRemoveAds);
    // The coin packs come first after the running sales, where a new shop opens.
    for (PlacementIAP p : {PlacementIAP::LV1, PlacementIAP::LV2, PlacementIAP::LV3, PlacementIAP::LV4, PlacementIAP::LV5})
        add(ProductCard(items, p, "Coins" + std::to_string(int(p) + 1), 110));
    ItemShop* removeAds = ProductCard(items, PlacementIAP::REMOVE_ADS_IN_SHOP, "RemoveAds", 110);
    removeAds->title->text = ShopText::Get("shop_title_remove_ads");
    // No coins here: the offer's sign takes their place and the title stands beside it.
    NoAdsIcon(removeAds->node(), 84, {-214, 0});
    // The title moves from its usual -110 to -40, to make room for the sign at the card's left
    // edge, and down to the middle because no amounts stand below it.
    removeAds->title->node()->anchoredPosition = {-40, 0};
    add(removeAds);
    add(ProductCard(items, PlacementIAP::PACK2, "Pack2", 170));
    ItemShop* pack3 = ProductCard(items, PlacementIAP::PACK3, "Pack3", 170);
    // Built disabled so it doesn't play when the shop opens; ShopDialog::ScrollToPack3 enables it
    // once the list has scrolled to this card.
    pack3->node()->AddComponent<eng::Animator>()->SetEnabled(false);
    shop->proPack = pack3->node()->handle();
    add(pack3);
    add(ProductCard(items, PlacementIAP::PACK5, "Pack5", 170));
    // Kept out of itemShops, so InitAllPlacement and UpdateUI leave bee cards alone; Start
    // initialises them in a loop of its own.
    for (PlacementIAP p : {PlacementIAP::BEE_PACK1_IN_SHOP, PlacementIAP::BEE_PACK2_IN_SHOP,
                           PlacementIAP::BEE_PACK3_IN_SHOP, PlacementIAP::BEE_PACK4_IN_SHOP})
        shop->beeItemShops.push_back(eng::HandleOf(PricedBee(BeeCard(items, p, "Bee" + std::to_string(int(p))))));
    // The callback holds the dialog by plain pointer. That works because the button is part of the
    // tree under the dialog's own root and goes away with it.
    UiKit::MakeButton("WatchVideo", items, UiKit::Tr("freeCoins"), {300, 80}, {}, P::Orange, [shop] { shop->ShowWatchVideoClick(); })
        ->node()->AddComponent<eng::LayoutElement>()->preferredHeight = 80;

    // Belongs to the scroll box and not to its content, so it stands still while the cards'
    // colliders move through it. As a trigger it reports contact without pushing.
    // ShopDialog::Awake sets the final box size and switches it off until the shop is fully shown.
    Node* detector = UiKit::Box("CheckImpression", scroll, {600, 980});
    detector->AddComponent<eng::BoxCollider2D>()->isTrigger = true;
    shop->checkImpressionIAP = eng::HandleOf(detector->AddComponent<CheckImpressionIAP>());
    // Needed a second time: the scroll box was added after the first call and would otherwise draw
    // over the header.
    header->SetAsLastSibling();
    // The coin balance, counting up as bought coins land.
    Node* balance = UiKit::Box("Balance", shell.panel, {210, 56}, {0, size.y / 2 - 116});
    UiKit::AddImage(balance, "panel_small", Color(0.36f, 0.20f, 0.55f, 0.12f))->raycastTarget = false;
    Node* coin = UiKit::Box("Coin", balance, {46, 46}, {-72, 0});
    UiKit::AddImage(coin, "coin")->raycastTarget = false;
    auto* coins = UiKit::Label("Coins", balance, "", 32, {150, 48}, {22, 0}, P::Body);
    coins->node()->AddComponent<CurrencyBallance>()->imageGold = coin->handle();
    // While the store is still connecting, a strip says so over the list.
    Node* loading = UiKit::Box("StoreLoading", shell.panel, {560, 60}, {0, size.y / 2 - 250});
    UiKit::AddImage(loading, "panel_small", Color(0.15f, 0.12f, 0.25f, 0.9f))->raycastTarget = false;
    UiKit::Label("Text", loading, UiKit::Tr("shop_store_loading"), 26, {540, 50}, {}, Color::White());
    loading->SetActive(false);
    // The watcher sits on the panel and not on the strip, because the strip starts inactive and a
    // component on it would not run to show it.
    shell.panel->AddComponent<CheckToastIAP>()->toast = loading->handle();
    // The shop's own close control: closes it on every screen, with or without a header of flights.
    UiKit::MakeButton("Close", shell.panel, "X", {64, 64}, {size.x / 2 - 40, size.y / 2 - 40}, P::Red,
                      [shop] { shop->CloseShopDialog(); });
}

// --- Sale dialogs ---

void BuildSaleDialog(Node& root) {
    // A smaller relative of the shop with two large cards. It builds them with the shop's
    // placements, not the dialog ones, and without timers or a header.
    auto* dialog = root.AddComponent<SaleDialog>();
    Vec2 size{600, SaleDialog::maxHeight};
    auto shell = DialogViews::BuildShell(root, *dialog, size, UiKit::Tr("sale_dialog_title"), "");
    shell.panel->Find("Message")->SetActive(false);
    dialog->backgroundRect = shell.panel->handle();
    // Taken from the root after BuildShell has run; keep that order, as the shell sets up the
    // root.
    dialog->background = eng::HandleOf(root.GetComponent<eng::CanvasGroup>());
    dialog->titleTextPro = dialog->title;
    // Leaves a strip of baseHeight free at the top: the box is shorter by that amount and moved
    // down by half of it, so its bottom still meets the panel's bottom edge.
    Node* scroll = UiKit::Box("Scroll", shell.panel, {580, size.y - SaleDialog::baseHeight}, {0, -SaleDialog::baseHeight / 2});
    scroll->AddComponent<eng::RectMask2D>();
    auto* rect = scroll->AddComponent<eng::ScrollRect>();
    rect->horizontal = false;
    Node* content = UiKit::Box("Content", scroll, {580, 1200});
    content->anchorMin = content->anchorMax = content->pivot = {0.5f, 1};
    auto* layout = content->AddComponent<eng::VerticalLayoutGroup>();
    layout->spacing = 5;
    layout->childAlignment = eng::TextAnchor::UpperCenter;
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    content->AddComponent<eng::ContentSizeFitter>()->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
    rect->content = content->handle();
    dialog->scrollRect = eng::HandleOf(rect);
    // The handles are stored first and priced in the loop below, so a card added to this list gets
    // its price and discount without further code.
    dialog->itemSales = {eng::HandleOf(ProductCard(content, PlacementIAP::SALE_DOUBLE_IN_SHOP, "DoubleGold", 300, PackSaleIAP::DOUBLE_COIN)),
                         eng::HandleOf(ProductCard(content, PlacementIAP::SALE_BIGEST_IN_SHOP, "BigestSale", 300, PackSaleIAP::BIGEST_SALE_EVER))};
    for (auto& card : dialog->itemSales) PriceAndDiscount(card.get());
    auto* close = UiKit::MakeButton("Close", shell.panel, "X", {64, 64}, {size.x / 2 - 40, size.y / 2 - 40}, P::Red,
                                    [dialog] { dialog->Close(); });
    dialog->closeButton = eng::HandleOf(close);
    Node* detector = UiKit::Box("CheckImpression", scroll, {580, size.y});
    detector->AddComponent<eng::BoxCollider2D>()->isTrigger = true;
    dialog->checkImpression = eng::HandleOf(detector->AddComponent<CheckImpressionIAP>());
}

// Describes one single-offer dialog. The same row drives the template registration, the controller
// slot and the contents of the dialog, so these can't drift apart.
struct SaleLook {
    const char* path;
    DialogType type;
    PlacementIAP placement;
    const char* titleKey;  // a row of the UI text table
    bool countdown;
};
// The order of rows has no meaning, but dialog types and paths must be unique. The super sale is
// the one offer without a countdown. The table has static lifetime, which RegisterTemplates relies
// on when it keeps references to the rows.
constexpr SaleLook kSales[] = {
    {"Dialog/StarterSaleDialog", DialogType::SaleStarterKit, PlacementIAP::PACK1, "home_starter_sale", true},
    {"Dialog/SaleDoubleGoldDialog", DialogType::SaleDoubleGold, PlacementIAP::SALE_DOUBLE_IN_DIALOG, "shop_title_double", true},
    {"Dialog/SaleSpecialDialog", DialogType::SaleSpecial, PlacementIAP::SALE_SPECIAL_IN_DIALOG, "home_special_sale", true},
    {"Dialog/SaleRemoveAdsDialog", DialogType::SaleRemoveAds, PlacementIAP::SALE_REMOVE_ADS_IN_DIALOG, "shop_title_remove_ads_sale", true},
    {"Dialog/SaleSuperDialog", DialogType::SaleSuper, PlacementIAP::SALE_SUPER_IN_DIALOG, "sale_title_super", false},
    {"Dialog/SaleBigestDialog", DialogType::SaleBigest, PlacementIAP::SALE_BIGEST_IN_DIALOG, "shop_title_bigest", true},
};

// Makes the full set of labels for every offer and at the end switches off those the offer doesn't
// use. SaleIAPDialog therefore finds all its handles set, whichever offer it shows. A new label
// needs a matching rule in the last block, or it appears in all of them.
void BuildSaleIAP(Node& root, const SaleLook& look) {
    auto* d = root.AddComponent<SaleIAPDialog>();
    // Type, placement and the two flags are filled in before the shell and the price code run; the
    // price and the discount further down come from the same row.
    d->dialogType = look.type;
    d->placementIAP = look.placement;
    d->isSale = look.type != DialogType::SaleStarterKit;
    d->hasCountDownTime = look.countdown;
    Vec2 size{580, 760};
    auto shell = DialogViews::BuildShell(root, *d, size, UiKit::Tr(look.titleKey), "");
    Node* p = shell.panel;
    p->Find("Message")->SetActive(false);
    d->bgImage = eng::HandleOf(UiKit::AddImage(UiKit::Box("Banner", p, {540, 260}, {0, 150}), ""));
    // Four units larger than the banner on every side and fully transparent at first.
    d->borderBox = eng::HandleOf(UiKit::AddImage(UiKit::Box("Border", p, {548, 268}, {0, 150}), "", Color(1, 1, 1, 0)));
    d->bg_200 = UiKit::Box("Bg200", p, {10, 10})->handle();
    d->bg_400 = UiKit::Box("Bg400", p, {10, 10})->handle();
    d->labelSale = H(UiKit::Label("LabelSale", p, "", 30, {200, 90}, {180, 250}, P::Red));
    d->labelSaleTxt = H(UiKit::Label("LabelSaleTxt", p, "", 28, {180, 80}, {180, 60}, P::Red));
    d->valueGoldText = H(UiKit::Label("Gold", p, "", 40, {240, 56}, {-120, 60}));
    d->valueGoldSaleText = H(UiKit::Label("GoldSale", p, "", 40, {200, 56}, {80, 60}, kGold));
    d->goldRemoveAdsText = H(UiKit::Label("GoldRemoveAds", p, UiKit::Tr("sale_remove_ads_coins"), 32, {300, 50}, {0, 10}));
    d->priceText = H(UiKit::Label("PriceLabel", p, "", 30, {460, 50}, {0, 0}));
    float row = -60;
    // Each good's picture above its count (children of the count, so they show with it).
    auto good = [&](const char* name, const char* picture, float x) {
        // The picture is 56 above its count: with the row at -60 it is centred at -4 and reaches
        // up to 28. The gold amounts begin at 32, so the two rows don't touch.
        eng::Text* count = UiKit::Label(name, p, "", 28, {100, 40}, {x, row});
        UiKit::AddImage(UiKit::Box("Icon", count->node(), {64, 64}, {0, 56}), picture)->raycastTarget = false;
        return H(count);
    };
    d->hintText = good("Hint", "hint", -180);
    d->pickUpText = good("PickUp", "pickup", -60);
    d->flashText = good("Flash", "powerup", 60);
    d->beeText = good("Bee", "bee", 180);
    // These three offers show a pile of coins in the upper area; for the special sale the banner
    // lies there instead.
    bool coins = look.type == DialogType::SaleStarterKit || look.type == DialogType::SaleDoubleGold ||
                 look.type == DialogType::SaleSuper;
    if (coins)
        UiKit::AddImage(UiKit::Box("Coins", p, {110, 110}, {0, 190}), "coins")->raycastTarget = false;
    d->rewardText1 = H(UiKit::Label("Reward1", p, "", 32, {160, 44}, {-150, -110}));
    d->rewardText2 = H(UiKit::Label("Reward2", p, "", 28, {120, 44}, {0, -110}));
    d->rewardText3 = H(UiKit::Label("Reward3", p, "", 28, {120, 44}, {130, -110}));
    // As on the special card in the shop, the options share one place and begin hidden.
    for (int i = 0; i < 5; ++i) {
        Node* option = UiKit::Box("Option" + std::to_string(i), p, {300, 44}, {0, -150});
        option->SetActive(false);
        d->options.push_back(option->handle());
    }
    Node* timeBlock = UiKit::Box("TimeBlock", p, {360, 50}, {0, -200});
    // The block is kept apart from its text, so the whole countdown area can be hidden with one
    // call.
    d->timeBlock = timeBlock->handle();
    d->textTime = H(UiKit::Label("Time", timeBlock, "", 28, {360, 50}));
    auto* buy = UiKit::MakeButton("Buy", p, UiKit::Tr("buy"), {260, 90}, {0, -size.y / 2 + 90}, P::Green, [d] { d->ClickBuyProduct(); });
    // Buttons from MakeButton name their label "Text", while cards call theirs "Price". The wrong
    // name here would leave the store price without its label.
    PurchaseViews::PriceOn(buy->node(), Purchaser::GetProductId(look.placement), "Text");
    DiscountFor(buy->node(), look.placement, "Text");
    d->posMoveGold = buy->node()->handle();
    UiKit::MakeButton("Close", p, "X", {64, 64}, {size.x / 2 - 40, size.y / 2 - 40}, P::Red, [d] { d->Close(); });
    // Each offer shows only the labels its texts fill.
    bool special = look.type == DialogType::SaleSpecial;
    bool items = look.type == DialogType::SaleStarterKit;
    // The starter kit shows the four booster counts, the special sale the banner, rewards and sale
    // label, and remove-ads, biggest and double coins one label each. The super sale turns on none
    // of these. The gold amount and labelSaleTxt aren't switched, so they stay active for every
    // offer.
    d->bgImage->node()->SetActive(special);
    d->borderBox->node()->SetActive(special);
    for (auto* t : {d->rewardText1.get(), d->rewardText2.get(), d->rewardText3.get(), d->labelSale.get()})
        t->node()->SetActive(special);
    for (auto* t : {d->hintText.get(), d->pickUpText.get(), d->flashText.get(), d->beeText.get()}) t->node()->SetActive(items);
    d->goldRemoveAdsText->node()->SetActive(look.type == DialogType::SaleRemoveAds);
    d->priceText->node()->SetActive(look.type == DialogType::SaleBigest);
    d->valueGoldSaleText->node()->SetActive(look.type == DialogType::SaleDoubleGold);
}

// The confirmation of a pending purchase: one card per product the shop and the sale dialogs
// sell (only the card of the product waiting shows), a card of plain goods for the rest.
void BuildPurchasePending(Node& root) {
    // This dialog has its own canvas and panel and doesn't use BuildShell.
    UiKit::MakeCanvas(root, "EffectOnDialog", 90);
    auto* d = root.AddComponent<PurchasePendingDialog>();
    Node* overlay = UiKit::FullScreen("Overlay", &root);
    // Invisible at first, but it spans the whole screen behind the panel, and unlike the
    // decorative pictures it keeps its raycast setting.
    UiKit::AddImage(overlay, "", Color(0, 0, 0, 0));
    d->overlay = overlay->handle();
    Vec2 size{600, 700};
    Node* content = UiKit::Box("Content", &root, size);
    UiKit::AddImage(content, "panel", P::Panel);
    d->content = content->handle();
    UiKit::TitleOnRibbon(content, ShopText::Get("purchase_pending_title"));
    UiKit::Label("Message", content, ShopText::Get("purchase_pending_dialog_message_0"), 30, {size.x - 80, 100},
                 {0, size.y / 2 - 150});
    // No layout group here: all the cards lie on the same spot, which is why each is built
    // inactive and just one may be shown.
    Node* cards = UiKit::Box("Cards", content, {kCardWidth, 220}, {0, -20});
    // Turns a shop card into a picture of the goods: the tap is disabled, the buy control is
    // hidden by its name, and the card waits inactive.
    auto card = [&](PlacementIAP placement, const std::string& name) {
        ItemShop* c = ProductCard(cards, placement, name, 200);
        if (auto* b = c->node()->GetComponent<eng::Button>()) b->SetEnabled(false);
        if (auto* buy = c->node()->FindDeep("BuyButton")) buy->SetActive(false);  // nothing to buy here
        c->node()->SetActive(false);
        return c;
    };
    using PI = PlacementIAP;
    // The dialog recognises a waiting product by the card's placement. The special sale is an
    // ordinary ProductCard in this list, without banner or option nodes.
    for (PI placement : {PI::LV1, PI::LV2, PI::LV3, PI::LV4, PI::LV5, PI::REMOVE_ADS_IN_SHOP, PI::SALE_REMOVE_ADS_IN_SHOP,
                         PI::SALE_DOUBLE_IN_SHOP, PI::SPIN, PI::PACK1, PI::PACK2, PI::PACK3, PI::PIGGY_BANK_IN_SHOP,
                         PI::SALE_BIGEST_IN_SHOP, PI::SALE_SPECIAL_IN_SHOP, PI::PACK5})
        d->listItems.push_back(eng::HandleOf(card(placement, "Card" + std::to_string(int(placement)))));
    for (auto& h : d->listItems) {
        // The titles of the spin pack and the two ad removals are set here, the same way BuildShop
        // writes the titles of its own remove-ads cards.
        if (h->placementIAP == PI::SPIN) h->title->text = ShopText::Get("purchase_pending_title_spin_pack");
        if (h->placementIAP == PI::REMOVE_ADS_IN_SHOP || h->placementIAP == PI::SALE_REMOVE_ADS_IN_SHOP)
            h->title->text = ShopText::Get("remove_ads");
    }
    // Bee cards have another component type and need a list of their own, but they get the same
    // treatment: no tap, no buy control, hidden.
    for (PI placement : {PI::BEE_PACK1_IN_SHOP, PI::BEE_PACK2_IN_SHOP, PI::BEE_PACK3_IN_SHOP, PI::BEE_PACK4_IN_SHOP}) {
        BeeItemShop* bee = BeeCard(cards, placement, "Bee" + std::to_string(int(placement)));
        if (auto* b = bee->node()->GetComponent<eng::Button>()) b->SetEnabled(false);
        if (auto* buy = bee->node()->FindDeep("BuyButton")) buy->SetActive(false);
        bee->node()->SetActive(false);
        d->listItemsBee.push_back(eng::HandleOf(bee));
    }
    // Kept outside listItems, so a search by placement doesn't meet it. Its placement is just one
    // of the daily deals, and the card serves for every product without a card of its own.
    d->otherItem = eng::HandleOf(card(PI::DAILY_DEAL_1, "Goods"));
    // No callback is given, unlike the close buttons elsewhere; the dialog receives the handle and
    // can attach the claim itself.
    d->claimButton = eng::HandleOf(
        UiKit::MakeButton("Claim", content, ShopText::Get("claim"), {260, 90}, {0, -size.y / 2 + 80}, P::Green));
}

// A single offer with a fixed placement. The same placement decides the price shown, while the tap
// goes to the dialog's ClickBuyProduct, so changing the product means changing both. The buy node
// is stored twice because two fields of the dialog refer to it.
void BuildRemoveAds(Node& root) {
    auto* d = root.AddComponent<RemoveAdsDialog>();
    Vec2 size{540, 520};
    auto shell = DialogViews::BuildShell(root, *d, size, UiKit::Tr("remove_ads"), UiKit::Tr("remove_ads_message"));
    UiKit::AddImage(UiKit::Box("Icon", shell.panel, {110, 110}, {0, 122}), "no_ads")->raycastTarget = false;
    auto* buy = UiKit::MakeButton("BuyRemoveAds", shell.panel, UiKit::Tr("buy"), {260, 90}, {0, -size.y / 2 + 90}, P::Green,
                                  [d] { d->ClickBuyProduct(); });
    PurchaseViews::PriceOn(buy->node(), Purchaser::GetProductId(PlacementIAP::REMOVE_ADS_IN_DIALOG), "Text");
    d->_btnBuyRemoveAds = buy->node()->handle();
    d->posMoveGold = buy->node()->handle();
    UiKit::MakeButton("Close", shell.panel, "X", {64, 64}, {size.x / 2 - 40, size.y / 2 - 40}, P::Red, [d] { d->Close(); });
}
// --- VIP benefits ---

template <class T>
void BuildVipReward(Node& root, const std::string& titleText) {
    // Serves both VIP reward dialogs. T must be a dialog that BuildShell accepts and must have
    // goldText, claimButton and posMoveGold; a type without them fails to compile.
    auto* d = root.AddComponent<T>();
    Vec2 size{540, 560};
    auto shell = DialogViews::BuildShell(root, *d, size, titleText, UiKit::Tr("vip_reward_message"));
    d->goldText = H(UiKit::Label("Gold", shell.panel, "", 44, {240, 60}, {0, -40}, kGold));
    Node* crown = UiKit::Box("VipCrown", shell.panel, {90, 90}, {0, 140});
    UiKit::AddImage(crown, "crown")->raycastTarget = false;
    // The component shows or hides the crown by itself, so no handle to it is kept.
    crown->AddComponent<SetActiveVipSubscription>();
    auto* claim = UiKit::MakeButton("Claim", shell.panel, UiKit::Tr("claim"), {240, 90}, {0, -size.y / 2 + 90}, P::Green);
    d->claimButton = eng::HandleOf(claim);
    d->posMoveGold = d->goldText->node()->handle();
}

// The benefits stand in one block that starts hidden, so they appear together or not at all. Only
// the coin and spin lines have handles; the other two keep the text given here. Lines are 70
// apart, from 120 down to -90.
void BuildVipBenefit(Node& root) {
    auto* d = root.AddComponent<VipBenefit>();
    Vec2 size{560, 640};
    auto shell = DialogViews::BuildShell(root, *d, size, UiKit::Tr("vip_benefits_title"), "");
    Node* member = UiKit::Box("VipMember", shell.panel, {500, 380}, {0, -20});
    member->SetActive(false);
    d->vipMember = member->handle();
    d->goldText = H(UiKit::Label("Gold", member, UiKit::Tr("vip_benefit_coins_daily"), 30, {480, 50}, {0, 120}));
    d->spinText = H(UiKit::Label("Spin", member, UiKit::Tr("vip_benefit_spins_daily"), 30, {480, 50}, {0, 50}));
    UiKit::Label("Puzzle", member, UiKit::Tr("vip_benefit_puzzle_track"), 30, {480, 50}, {0, -20});
    UiKit::Label("Music", member, UiKit::Tr("vip_benefit_music_choice"), 30, {480, 50}, {0, -90});
    UiKit::MakeButton("Close", shell.panel, "X", {64, 64}, {size.x / 2 - 40, size.y / 2 - 40}, P::Red, [d] { d->Close(); });
}

void BuildVipMusic(Node& root) {
    auto* d = root.AddComponent<VipMusicDialog>();
    Vec2 size{560, 820};
    auto shell = DialogViews::BuildShell(root, *d, size, UiKit::Tr("vip_music_title"), "");
    shell.panel->Find("Message")->SetActive(false);
    d->groupMusic = eng::HandleOf(shell.panel->AddComponent<eng::ToggleGroup>());
    Node* list = UiKit::Box("List", shell.panel, {500, 620}, {0, -40});
    // Builds one selectable track per pass. The row's name label starts empty, and the toggle sits
    // on a small box at the right, so a tap on the name doesn't switch it.
    for (int i = 0; i < 10; ++i) {
        Node* row = UiKit::Box("Track" + std::to_string(i), list, {480, 70}, {0, 270 - 80.f * float(i)});
        UiKit::AddImage(row, "panel_small", kCard);
        auto* item = row->AddComponent<ItemVipMusic>();
        item->textNameMusic = H(UiKit::Label("Name", row, "", 28, {340, 50}, {-50, 0}));
        Node* check = UiKit::Box("Select", row, {56, 56}, {200, 0});
        UiKit::AddImage(check, "panel_small", Color::White());
        auto* toggle = check->AddComponent<eng::Toggle>();
        auto* mark = UiKit::AddImage(UiKit::Box("Check", check, {44, 44}), "tick");
        mark->raycastTarget = false;
        // The toggle's handle is typed for the base class Graphic, hence the cast from Image. The
        // toggle shows and hides this tick, which lets raycasts through to the box beneath it.
        toggle->graphic = eng::HandleOf(static_cast<eng::Graphic*>(mark));
        item->toggleButtonSelect = eng::HandleOf(toggle);
        item->objectToggleButton = check->handle();
        // Stores the toggle next to its item, so the dialog can go from one to the other; the
        // position in this list is the track number used in the row's name.
        d->itemVipMusics.push_back({item->toggleButtonSelect, eng::HandleOf(item)});
    }
    Node* music = UiKit::Box("MusicToggle", shell.panel, {80, 80}, {-size.x / 2 + 60, size.y / 2 - 50});
    UiKit::AddImage(music, "speaker");
    music->AddComponent<eng::Button>();
    auto* toggle = music->AddComponent<ButtonMusicToggle>();
    toggle->on = "speaker";
    toggle->off = "speaker";
    d->musicToggle = eng::HandleOf(toggle);
    UiKit::MakeButton("Close", shell.panel, "X", {64, 64}, {size.x / 2 - 40, size.y / 2 - 40}, P::Red, [d] { d->Close(); });
}
// --- Promotion ---

// A page is the app's poster (its name's card in violet when the poster is missing), with the
// app's name on a plate over the calm lower band of the picture.
void BuildPromotionPage(Node& root) {
    auto* item = root.AddComponent<PromotionItem>();
    // Transparent, but it gives the page's button a surface to be tapped. The poster and the name
    // plate ignore raycasts, so a tap on them reaches this button.
    UiKit::AddImage(&root, "", Color(1, 1, 1, 0));
    item->btn = eng::HandleOf(root.AddComponent<eng::Button>());
    Node* img = UiKit::Box("Image", &root, {520, 520});
    item->img = eng::HandleOf(UiKit::AddImage(img, "panel", Color(0.42f, 0.30f, 0.78f, 1)));
    item->img->raycastTarget = false;
    Node* plate = UiKit::Box("NamePlate", &root, {440, 84}, {0, -186});
    UiKit::AddImage(plate, "panel_small", Color(0.08f, 0.04f, 0.20f, 0.45f))->raycastTarget = false;
    item->txt = H(UiKit::Display(UiKit::Label("Title", plate, "", 46, {410, 70}, {0, 2}, Color::White())));
}

// Lays out the app promotion: a row of small links, a sideways pager with its dots, and the
// buttons. Links and dots are built once as hidden patterns, and the dialog gets handles to the
// patterns and to the containers that take the copies.
void BuildPromotion(Node& root) {
    auto* d = root.AddComponent<PromotionDialog>();
    Vec2 size{620, 1040};
    auto shell = DialogViews::BuildShell(root, *d, size, PromotionDialog::kTitle, "");
    Node* p = shell.panel;
    p->Find("Message")->SetActive(false);
    Node* header = UiKit::Box("Header", p, {size.x, 160}, {0, size.y / 2 - 80});
    d->header = header->handle();
    Node* content = UiKit::Stretch("Body", p);
    // The body fills the panel except for the 160 taken by the header. The panel is 1040 high, so
    // the body has 880; moved down by 80, its top is at 440 - 80 = 360, which is where the header
    // ends.
    content->sizeDelta = {0, -160};
    content->anchoredPosition = {0, -80};
    d->content = content->handle();

    Node* links = UiKit::Box("Links", content, {580, 150}, {0, 330});
    auto* row = links->AddComponent<eng::HorizontalLayoutGroup>();
    row->spacing = 10;
    row->childAlignment = eng::TextAnchor::MiddleCenter;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    d->transContent = links->handle();
    // The pattern hangs on the panel and not in the row, so the row's layout doesn't count it. It
    // is inactive, so a copy may have to be activated before it shows.
    Node* link = UiKit::Box("GameLink", p, {105, 140});
    link->AddComponent<eng::LayoutElement>()->preferredWidth = 105;
    auto* linkItem = link->AddComponent<PromotionItem>();
    linkItem->btn = eng::HandleOf(link->AddComponent<eng::Button>());
    Node* linkImage = UiKit::Box("Image", link, {90, 90}, {0, 20});
    linkItem->img = eng::HandleOf(UiKit::AddImage(linkImage, "panel", Color(0.42f, 0.30f, 0.78f, 1)));  // the app's icon replaces it
    linkItem->txt = H(UiKit::Label("Title", link, "", 20, {105, 36}, {0, -50}));
    link->SetActive(false);
    d->game_link = eng::HandleOf(linkItem);

    Node* pages = UiKit::Box("Pages", content, {580, 560}, {0, -40});
    pages->AddComponent<eng::RectMask2D>();
    UiKit::AddImage(pages, "", Color(1, 1, 1, 0.01f));
    auto* scroll = pages->AddComponent<eng::ScrollRect>();
    scroll->vertical = false;
    Node* dic = UiKit::Box("Content", pages, {580, 560});
    // Anchor and pivot at the left middle let the content grow to the right as pages are added,
    // with the first page staying in place.
    dic->anchorMin = dic->anchorMax = dic->pivot = {0, 0.5f};
    scroll->content = dic->handle();
    d->contentDic = dic->handle();
    d->snapScrollRectPromotion = eng::HandleOf(pages->AddComponent<SnapScrollRectPromotion>());
    // Covers the same box as the pages and comes after them, so whatever is put in it is drawn on
    // top.
    Node* footer = UiKit::Box("Footer", content, {580, 560}, {0, -40});
    d->footer = footer->handle();

    Node* dots = UiKit::Box("Indicators", content, {300, 30}, {0, -360});
    auto* dotRow = dots->AddComponent<eng::HorizontalLayoutGroup>();
    dotRow->spacing = 12;
    dotRow->childAlignment = eng::TextAnchor::MiddleCenter;
    dotRow->childForceExpandWidth = dotRow->childForceExpandHeight = false;
    d->indicatorsBlock = dots->handle();
    // The grey circle is always there and the coloured one of the same size lies over it, so a dot
    // changes state by showing or hiding "On" alone.
    Node* dot = UiKit::Box("Indicator", p, {24, 24});
    dot->AddComponent<eng::LayoutElement>()->preferredWidth = 24;
    UiKit::AddImage(UiKit::Box("Off", dot, {20, 20}), "circle", Color(0.7f, 0.7f, 0.7f, 1));
    Node* on = UiKit::Box("On", dot, {20, 20});
    UiKit::AddImage(on, "circle", P::Title);
    dot->SetActive(false);
    d->indicatorsPreb = dot->handle();
    UiKit::MakeButton("Close", p, "X", {64, 64}, {size.x / 2 - 40, size.y / 2 - 40}, P::Red, [d] { d->Close(); });
    // All of the developer's apps on the store.
    UiKit::MakeButton("MoreGames", p, UiKit::Tr("setting_dialog_more_games"), {260, 60}, {0, -size.y / 2 + 42}, P::Title)
        ->node()->AddComponent<ButtonMoreGames>();
}
}  // namespace

// Adds the sale behaviour to a shop button that already exists. The node should have a Button of
// its own, because the entry looks it up and doesn't create one.
void MakeSaleEntry(Node* shopButton) {
    auto* entry = shopButton->AddComponent<SaleButton>();
    entry->contentButton = eng::HandleOf(shopButton->GetComponent<eng::Button>());
    auto* icon = shopButton->AddComponent<IconSaleButton>();
    auto badge = [&](const char* name, const std::string& text, Color color) {
        // Both badges use the same corner and start hidden, so showing the two together would put
        // one over the other.
        Node* b = UiKit::Box(name, shopButton, {84, 32}, {-30, 56});
        UiKit::AddImage(b, "panel_small", color)->raycastTarget = false;
        UiKit::Display(UiKit::Label("Text", b, text, 20, {80, 28}, {}, Color::White()));
        b->SetActive(false);
        return b->handle();
    };
    icon->sale = badge("Sale", UiKit::Tr("sale_badge"), P::Red);
    icon->scratchLabel = badge("Scratch", UiKit::Tr("free"), P::Green);
}

// Must run before a dialog or promotion page is created from its path. It stores builders only;
// nodes are made when a template is used.
void RegisterTemplates() {
    eng::Templates::Register("Dialog/PromotionDialog", BuildPromotion);
    // All promotion pages share one builder, and the code in the path is the only difference at
    // this point. The page's picture and name are filled in later through the item's handles.
    for (const char* code : {"QAB", "QEJ", "QLO", "QUN", "QAY", "QOB", "QEK", "QYA", "QNU"})
        eng::Templates::Register(std::string("Promotion/") + code + "_promotion_item", BuildPromotionPage);
    // A template builder takes just the root, so the lambda supplies the title and the dialog type
    // that BuildVipReward needs in addition.
    eng::Templates::Register("Dialog/VipRewardDialog", [](Node& r) { BuildVipReward<VipRewardDialog>(r, UiKit::Tr("vip_reward_dialog_title")); });
    eng::Templates::Register("Dialog/VipRewardReClaimDialog",
                             [](Node& r) { BuildVipReward<VipRewardReClaimDialog>(r, UiKit::Tr("vip_reward_dialog_title")); });
    eng::Templates::Register("Dialog/VipBenefit", BuildVipBenefit);
    eng::Templates::Register("Dialog/VipMusicDialog", BuildVipMusic);
    eng::Templates::Register("Dialog/ShopDialog", BuildShop);
    eng::Templates::Register("Dialog/SaleDialog", BuildSaleDialog);
    eng::Templates::Register("Dialog/RemoveAdsDialog", BuildRemoveAds);
    eng::Templates::Register(PurchaseNotices::CONFIRM_TEMPLATE, BuildPurchasePending);
    // Capturing by reference is sound because the loop variable refers to a row of kSales, which
    // lives as long as the program, and not to a copy that ends with the loop.
    for (const auto& look : kSales)
        eng::Templates::Register(look.path, [&look](Node& root) { BuildSaleIAP(root, look); });
}

// Gives the controller the path for each dialog type; the type's number is the index, so
// baseDialogs must already be large enough. A path has to match one registered above letter for
// letter. The pending-purchase dialog and the promotion pages get no slot here.
void AssignSlots(DialogController& dialogs) {
    dialogs.baseDialogs[int(DialogType::Shop)] = "Dialog/ShopDialog";
    dialogs.baseDialogs[int(DialogType::SaleDialog)] = "Dialog/SaleDialog";
    dialogs.baseDialogs[int(DialogType::buyRemoveAds)] = "Dialog/RemoveAdsDialog";
    dialogs.baseDialogs[int(DialogType::VipRewardDialog)] = "Dialog/VipRewardDialog";
    dialogs.baseDialogs[int(DialogType::VipRewardReClaim)] = "Dialog/VipRewardReClaimDialog";
    dialogs.baseDialogs[int(DialogType::VipBenefit)] = "Dialog/VipBenefit";
    dialogs.baseDialogs[int(DialogType::VipMusicSelect)] = "Dialog/VipMusicDialog";
    dialogs.baseDialogs[int(DialogType::Promotion)] = "Dialog/PromotionDialog";
    // Runs over the same table as the registration, so a new row in kSales gets its template and
    // its slot together.
    for (const auto& look : kSales) dialogs.baseDialogs[int(look.type)] = look.path;
}

// Builds the reward overlay inactive, at two levels: both the root and its content have to be
// switched on before anything shows. The caller receives the root. No handles are passed to
// AnimEndless, so keep the node names and their order when changing this tree.
Node* BuildAnimEndless(Node* parent) {
    Node* root = UiKit::FullScreen("AnimEndless", parent);
    root->AddComponent<AnimEndless>();
    UiKit::AddImage(root, "", Color(0, 0, 0, 0.6f));
    Node* content = UiKit::Box("Content", root, {560, 620});
    UiKit::AddImage(content, "panel", P::Panel);
    UiKit::Display(UiKit::Label("Title", content, UiKit::Tr("endless_rewards_title"), 40, {480, 60}, {0, 250}, P::Title));
    // By slot: hint, coins, pick-up, power-up, bee, spin.
    static const char* kIcons[AnimEndless::SLOTS] = {"hint", "coin", "pickup", "powerup", "bee", "spin"};
    for (int k = 0; k < 3; ++k) {
        // Three rows, 140 apart: 150, 10 and -130. Each centres its children, so a row holding one
        // or two gifts still looks balanced.
        Node* row = UiKit::Box("Row" + std::to_string(k), content, {480, 130}, {0, 150 - 140.f * float(k)});
        auto* layout = row->AddComponent<eng::HorizontalLayoutGroup>();
        layout->spacing = 40;
        layout->childAlignment = eng::TextAnchor::MiddleCenter;
        layout->childForceExpandWidth = layout->childForceExpandHeight = false;
        row->SetActive(false);
    }
    for (int slot = 0; slot < AnimEndless::SLOTS; ++slot) {
        // Gifts are made beside the rows, not inside them, all at the same point and hidden. They
        // need to be moved into a row to be spread out by its layout. The number in the name is
        // the slot.
        Node* gift = UiKit::Box("Gift" + std::to_string(slot), content, {90, 90});
        UiKit::AddImage(gift, kIcons[slot])->raycastTarget = false;
        UiKit::Label("Amount", gift, "", 30, {120, 40}, {0, -60});
        gift->SetActive(false);
    }
    UiKit::MakeButton("Claim", content, UiKit::Tr("claim"), {240, 90}, {0, -250}, P::Green);
    content->SetActive(false);
    root->SetActive(false);
    return root;
}

}  // namespace ShopViews
