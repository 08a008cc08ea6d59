/*
 * Runs the open shop: it prepares cards and header on start, keeps the booster counts and the
 * list's height up to date, passes purchases on, and hands over to the video dialog when it
 * closes. Start locks scrolling and Awake switches off the impression detector; both come on when
 * the show animation completes. Close undoes what Start did to the mini game, the VIP settings
 * button and the ad banner, so a change to one of them usually needs its counterpart in the other.
 * CloseShopDialog is the player's way out and wraps Close with further steps around it.
 */
#include "shop/ShopDialog.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/input/Screen.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/world/Collider2D.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/MonoUtils.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/ResolutionFixed3D.h"
#include "foundation/Timer.h"
#include "level/MainController.h"
#include "modes/MainVipPuzzleController.h"
#include "online/AdsController.h"
#include "online/UserDetectController.h"
#include "shell/AssetBundleController.h"
#include "shop/DailyShoppingReward.h"
#include "shop/ItemShop.h"
#include "shop/ProductAnalytics.h"
#include "shop/Purchaser.h"
#include "shop/ShopAnalytics.h"
#include "shop/ShopScreens.h"

namespace {
// The play mode alone isn't enough: without a main controller there is no running game to pause or
// resume.
bool InMiniGame() {
    return ConfigController::instance && ConfigController::instance->playMode == PlayMode::MINIGAME &&
           MainController::instance;
}
// The VIP play screen's settings button sits under the shop's header: hidden while it is open.
void VipSettingsButton(bool shown) {
    if (auto* vip = MainVipPuzzleController::instance)
        if (auto* b = vip->btnSetting.get()) b->SetActive(shown);
}

void ShowNumber(const eng::Handle<eng::Text>& label, int value) {
    if (auto* t = label.get()) t->text = std::to_string(value);
}

// The flag lives in two places, the user detector and the purchaser's own record, and both are
// cleared so that neither stamps the next opening as one that came from a hint tap.
void ClearHintClick() {
    if (auto* user = UserDetectController::Instance()) user->IsHintClickShowShop(false);
    PurchaseUserValue::SetHintClickShowShop(false);
}

// Plain functions, so that CountUp can take one as a pointer and read the count afresh when its
// animation ends.
int StoredHints() { return Prefs::numHint(); }
int StoredPickUps() { return Prefs::numPickUp(); }
int StoredFlashes() { return Prefs::numPowUp(); }
int StoredBees() { return CurrencyController::GetBee(); }
int StoredRockets() { return Prefs::NumRocket(); }
}  // namespace

bool ShopDialog::IsTallScreen() {
    // Before the resolution component exists, the ratio is classified directly from the current
    // screen size.
    auto ratio = ResolutionFixed3D::instance ? ResolutionFixed3D::instance->currRatio
                                             : ResolutionFixed3D::Classify(eng::Screen::width, eng::Screen::height).ratio;
    return ratio == ResolutionFixed3D::Ratio::RatioIphoneX || ratio == ResolutionFixed3D::Ratio::RatioOthers;
}

void ShopDialog::Awake() {
    Dialog::Awake();
    // Off until the show animation is over, so cards passing through while the dialog moves in
    // aren't met by the detector.
    if (auto* detector = checkImpressionIAP.get()) {
        detector->node()->SetActive(false);
        if (auto* box = detector->node()->GetComponent<eng::BoxCollider2D>())
            box->size = IsTallScreen() ? eng::Vec2{600, 1200} : eng::Vec2{600, 980};
    }
}

void ShopDialog::OnEnable() { ShowHeaderCloseButton(); }

void ShopDialog::ShowHeaderCloseButton() {
    // The button outlives this call and maybe the shop, so it keeps a handle and does nothing once
    // the shop is gone.
    if (MonoUtils::instance) MonoUtils::instance->ShowCloseButton([h = eng::Handle<ShopDialog>(this)] {
            if (auto* shop = h.get()) shop->CloseShopDialog();
        });
}

// The dialog base's start is left out on purpose: the shop has no overlay fade of its own.
void ShopDialog::Start() {
    bool tall = IsTallScreen();
    // A landscape window follows the height, so the whole shop shows.
    bool byWidth = tall && eng::Screen::width <= eng::Screen::height;
    // 0 scales the canvas by width and 1 by height; a tall portrait screen is the one case that
    // goes by width.
    if (auto* scaler = node()->GetComponent<eng::CanvasScaler>()) scaler->matchWidthOrHeight = byWidth ? 0.f : 1.f;
    if (auto* list = itemShopSize.get())
        if (auto* layout = list->GetComponent<eng::LayoutGroup>()) layout->padding.top = tall ? 225.f : 155.f;
    if (InMiniGame()) ShopScreens::PauseMiniGame(true);
    VipSettingsButton(false);
    if (auto* t = title.get()) t->text = ShopText::Get("shopDialog_text_title");
    // The opening time is stamped in both records, since ShopAnalytics::IsUserIAPClickMistake asks
    // whichever one is available.
    if (auto* user = UserDetectController::Instance(); user && user->IsHintClickShowShop())
        user->timeStartShowShop = eng::Clock::Now();
    if (PurchaseUserValue::IsHintClickShowShop()) PurchaseUserValue::StampShopOpening();
    if (MonoUtils::instance) MonoUtils::instance->SetIndicatorGold_PlayerUp(false, nullptr);
    if (auto* scroll = scrollRect.get()) scroll->vertical = false;
    onDialogCompleteShowing.Subscribe(lifetime(), [this] {
        if (auto* scroll = scrollRect.get()) scroll->vertical = true;
        if (auto* detector = checkImpressionIAP.get()) detector->node()->SetActive(true);
        if (MonoUtils::instance) MonoUtils::instance->SetIndicatorGold_PlayerUp(false, nullptr);
        ShowHeaderCloseButton();
    });
    if (auto* card = dailyShoppingReward.get()) card->CheckCanEarnStarShopNewDay();
    for (auto& card : itemShops)
        if (auto* c = card.get()) c->Init();
    for (auto& card : beeItemShops)
        if (auto* c = card.get()) c->Init();
    // The fade lasts six tenths of the show animation; a zero duration sets the header opaque at
    // once.
    FadeHeader(0.f, 1.f, 0.6f * showAnimation);
    UpdateItemList();
    SetSizeCanvastItem();
    if (AdsController::instance) AdsController::instance->HideBanner();
}

void ShopDialog::FadeHeader(float from, float to, float seconds) {
    auto* group = headerCanvasGroup.get();
    if (!group) return;
    // A fade still running would go on writing alpha against the new one, as when the shop closes
    // while it is opening.
    eng::Tweens::KillTweensOf(group);
    if (seconds <= 0) {
        group->alpha = to;
        return;
    }
    group->alpha = from;
    eng::Tweens::FromTo<float>([h = headerCanvasGroup](float a) {
        if (auto* g = h.get()) g->alpha = a;
    }, from, to, seconds).SetTarget(group, group->lifetime());
}

void ShopDialog::UpdateItemList() {
    ShowNumber(hintText, Prefs::numHint());
    ShowNumber(flashText, Prefs::numPowUp());
    ShowNumber(pickUpText, Prefs::numPickUp());
    ShowNumber(beeText, CurrencyController::GetBee());
    ShowNumber(rocketText, Prefs::NumRocket());
}

void ShopDialog::CountUp(const eng::Handle<eng::Text>& label, int from, int by, int (*stored)()) {
    auto* text = label.get();
    if (!text) return;
    // With 5 stored and 3 added, the label runs from 5 to 8 in half a second and then shows
    // whatever is stored by that time. Stopping the earlier run first keeps two purchases in a row
    // from writing to the label in turns.
    eng::Tweens::KillTweensOf(text);
    eng::Tweens::FromTo<float>([label](float v) {
        if (auto* t = label.get()) t->text = std::to_string(int(v));
    }, float(from), float(from + by), 0.5f)
        .SetTarget(text, text->lifetime())
        .OnComplete([label, stored] { ShowNumber(label, stored()); });
}

// Each is called before the new count is stored, so the stored count is still the old one.
void ShopDialog::UpdateHintText(int numHint) { CountUp(hintText, Prefs::numHint(), numHint, StoredHints); }
void ShopDialog::UpdatePickUpText(int numPickUp) { CountUp(pickUpText, Prefs::numPickUp(), numPickUp, StoredPickUps); }
void ShopDialog::UpdateFlashText(int numFlash) { CountUp(flashText, Prefs::numPowUp(), numFlash, StoredFlashes); }
void ShopDialog::UpdateBeeText(int numBee) { CountUp(beeText, CurrencyController::GetBee(), numBee, StoredBees); }
void ShopDialog::UpdateRocketText(int numRocket) { CountUp(rocketText, Prefs::NumRocket(), numRocket, StoredRockets); }

void ShopDialog::SetSizeCanvastItem() {
    // The list is laid out at once, but its height is copied to the scroll content half a second
    // later. Both handles are read again then, because the nodes may be gone; the content keeps
    // its width.
    if (auto* list = itemShopSize.get()) eng::LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    Timer::Schedule(this, 0.5f, [this] {
        auto* content = rectContentSize.get();
        auto* list = itemShopSize.get();
        if (content && list) content->SetSize({content->size().x, list->size().y});
    });
}

void ShopDialog::InitAllPlacement(PlacementIAP placementIAP) {
    for (auto& card : itemShops)
        if (auto* c = card.get(); c && c->placementIAP == placementIAP) c->InitLabel();
}

void ShopDialog::UpdateUI() {
    // Rewrites the cards a purchase can change, then measures the list again because their size or
    // visibility may differ.
    for (PlacementIAP p : {PlacementIAP::SALE_DOUBLE_IN_SHOP, PlacementIAP::SALE_REMOVE_ADS_IN_SHOP,
                           PlacementIAP::REMOVE_ADS_IN_SHOP, PlacementIAP::PIGGY_BANK_IN_SHOP,
                           PlacementIAP::SALE_BIGEST_IN_SHOP, PlacementIAP::SALE_SPECIAL_IN_SHOP, PlacementIAP::PACK1})
        InitAllPlacement(p);
    SetSizeCanvastItem();
}

void ShopDialog::ClickBuyProduct(PlacementIAP placementIAP, bool isSale, bool isRemoveAds) {
    PlayButton();
    // An ad removal already owned stops here with a toast and never reaches the purchaser.
    if (isRemoveAds && CUtils::IsAdsRemoved()) {
        MyLog::Log("Failed : Remove Ads");
        ShopCards::Toast(ShopText::Get("iap_removeAds_success"));
        return;
    }
    if (Purchaser::instance) Purchaser::instance->ClickBuyProduct(placementIAP, isSale, isRemoveAds, nullptr);
}

void ShopDialog::ScrollToPack3() {
    eng::Node* card = proPack.get();
    auto* scroll = scrollRect.get();
    eng::Node* list = itemShopSize.get();
    if (!card || !scroll || !list) return;
    // A canvas with its own sorting lifts the card above its surroundings; it is added on the
    // first call and reused later.
    auto* canvas = card->GetComponent<eng::Canvas>();
    if (!canvas) canvas = card->AddComponent<eng::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingLayerName = "Dialog";
    canvas->sortingOrder = 2;
    canvas->raycasterEnabled = true;
    eng::Node* view = scroll->viewport ? scroll->viewport.get() : scroll->node();
    float V = view->size().y, H = list->size().y, y = card->anchoredPosition.y;
    // b is the scroll offset that brings the card's anchored position to the middle of the view.
    // With V 950, H 3000 and y -1500, b is 1025 and range 2050, so the target is 0.5. A card near
    // either end is clamped, and a list shorter than the view stays at 1, the top.
    float b = -0.5f * V - y, range = H - V;
    float target = range > 0 ? 1.f - std::clamp(b, 0.f, range) / range : 1.f;
    eng::Handle<eng::ScrollRect> sh(scroll);
    eng::Handle<eng::Node> ch = proPack;
    eng::Tweens::To<float>([sh] { return sh ? sh->verticalNormalizedPosition() : 0.f; },
                           [sh](float v) {
                               if (auto* s = sh.get()) s->SetVerticalNormalizedPosition(v);
                           },
                           target, 0.5f)
        .SetEase(eng::Ease::OutBack)
        .SetTarget(scroll, scroll->lifetime())
        .OnComplete([ch] {
            // The card's animator is built disabled and starts after the scroll has arrived.
            if (auto* n = ch.get())
                if (auto* anim = n->GetComponent<eng::Animator>()) anim->SetEnabled(true);
        });
}

void ShopDialog::ShowWatchVideoClick() {
    // The header button is hidden before the video dialog replaces the shop, as its callback still
    // points to the shop.
    if (MonoUtils::instance && MonoUtils::instance->closeButton)
        MonoUtils::instance->closeButton->node()->SetActive(false);
    ClearHintClick();
    if (MonoUtils::instance) MonoUtils::instance->SetIndicatorGold_PlayerDown();
    if (DialogController::instance)
        DialogController::instance->ShowDialog(DialogType::watchVideoDialog, DialogShow::REPLACE_CURRENT);
}

void ShopDialog::ShowToastConnectInterNet() { ShopCards::Toast(ShopText::Get("iap_text_check_internet")); }

void ShopDialog::Close() {
    // The header is released just once, while the dialog still counts as showing. The gold
    // indicator is left alone when CloseShopDialog set closeDialog beforehand.
    if (MonoUtils::instance && isShowing) {
        MonoUtils::instance->HideCloseButton();
        if (!closeDialog) MonoUtils::instance->SetIndicatorGold_PlayerDown();
    }
    if (InMiniGame()) ShopScreens::PauseMiniGame(false);
    VipSettingsButton(true);
    // Starts from the current alpha, so closing during the opening fade doesn't jump.
    FadeHeader(headerCanvasGroup ? headerCanvasGroup->alpha : 1.f, 0.f, 0.8f * hidingAnimation);
    Dialog::Close();
    if (AssetBundleController* banners = AssetBundleController::Instance()) banners->ClearMemoryBannerSaleInShop();
    if (AdsController::instance) AdsController::instance->ShowBanner();
}

void ShopDialog::CloseShopDialog() {
    // Must be set before Close, which reads it.
    closeDialog = true;
    if (auto* detector = checkImpressionIAP.get()) detector->node()->SetActive(false);
    Close();
    if (MonoUtils::instance && MonoUtils::instance->closeButton)
        MonoUtils::instance->closeButton->node()->SetActive(false);
    ClearHintClick();
    if (ConfigController::instance) ConfigController::instance->IsShowWatchVideoFromShop = true;
    if (DialogController::instance)
        DialogController::instance->ShowDialog(DialogType::watchVideoDialog, DialogShow::REPLACE_CURRENT);
    // Comes last because the button was hidden above: in the mini game it returns with a new
    // meaning, and pressing it now loses the game.
    if (ConfigController::instance && ConfigController::instance->playMode == PlayMode::MINIGAME && MonoUtils::instance)
        MonoUtils::instance->ShowCloseButton([] { ShopScreens::LoseMiniGame(); });
}
