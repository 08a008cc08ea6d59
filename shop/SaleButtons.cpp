/*
 * Shows and opens the running sales on the game screens. The icon evaluates the sale state at
 * start and after each of two events, and a running sale takes precedence over the scratch label.
 * The button decides only at the click which dialog to open, so a sale that ended in the meantime
 * is not offered. The countdown label polls once a second and hides its own node when its sale is
 * over. The icon and the button drop their event subscriptions in OnDestroy.
 */
#include "shop/SaleButtons.h"

#include "engine/Engine.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/DialogController.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "online/FirebaseAnalyticsController.h"
#include "shell/DialogControllerNew.h"
#include "shop/IAPSaleManager.h"
#include "shop/ShopAnalytics.h"
#include "shop/ShopDialog.h"
#include "shop/SpecialDealItem.h"

namespace {
void Open(DialogType type) {
    if (DialogController::instance) DialogController::instance->ShowDialog(type, DialogShow::REPLACE_CURRENT);
}
}  // namespace

// --- IconSaleButton ---

void IconSaleButton::Start() {
    saleToken_ = DialogControllerNew::OnShowDialogSale.Subscribe(lifetime(), [this] { Init(); });
    coinToken_ = SpecialDealItem::OnEarnFreeCoin.Subscribe(lifetime(), [this] { Init(); });
    Init();
}

void IconSaleButton::OnDestroy() {
    DialogControllerNew::OnShowDialogSale.Unsubscribe(saleToken_);
    SpecialDealItem::OnEarnFreeCoin.Unsubscribe(coinToken_);
}

// Without a sale manager no sale counts as running, so the scratch label can still appear if
// today's star shop coins can be earned. Runs again on each event, so every branch sets both
// labels.
void IconSaleButton::Init() {
    auto* sales = IAPSaleManager::Instance;
    bool saleRuns = sales && (sales->CheckTimeShowSale(DialogType::SaleSpecial) || sales->CheckTimeSaleOffer() ||
                              sales->CheckTimeShowSale(PackSaleIAP::START_PACK) || sales->CheckTimeShowSale(DialogType::SaleSuper));
    if (saleRuns) {
        ShowSaleLabel();
    } else if (Prefs::IsCanEarnStarShopNewDay()) {
        if (scratchLabel) scratchLabel->SetActive(true);
        if (sale) sale->SetActive(false);
        ActiveObject(scratchLabel.get(), 0.5f, 1.f);
    } else {
        if (sale) sale->SetActive(false);
        if (scratchLabel) scratchLabel->SetActive(false);
    }
}

void IconSaleButton::ShowSaleLabel() {
    if (sale) sale->SetActive(true);
    // A visible scratch label shrinks away for half a second while the sale label pops in. One
    // already hidden has nothing to animate.
    if (auto* label = scratchLabel.get()) {
        if (label->activeSelf())
            ActiveFalseObject(label, 2.f, 0.5f);
        else
            label->SetActive(false);
    }
    ActiveObject(sale.get(), 0.9f, 1.f);
}

// Outside the mini game each call animates and sets the flag again. Inside it the first call
// animates and clears the flag, so later calls leave the node's scale as it is until a call from
// another scene sets the flag.
void IconSaleButton::ActiveObject(eng::Node* obj, float scale, float duration) {
    if (!obj) return;
    bool miniGame = eng::SceneManager::GetActiveSceneName() == "MainMiniGame";
    if (miniGame && !isScaleSaleMiniGame) return;
    // An earlier tween on the node, such as a shrink that ends by deactivating it, must not
    // compete with the pop-in.
    eng::Tweens::KillTweensOf(eng::TargetOf(obj).id);
    obj->localScale = {0, 0, 1};
    eng::Tweens::Scale(obj, scale, duration).SetEase(eng::Ease::OutBack);
    isScaleSaleMiniGame = !miniGame;
}

// Shrinks from 1/scale to zero and then deactivates the node: a scale of 2 starts at 0.5. The
// scale must not be zero.
void IconSaleButton::ActiveFalseObject(eng::Node* obj, float scale, float duration) {
    if (!obj) return;
    float s = 1.f / scale;
    obj->localScale = {s, s, 1};
    // The node may be destroyed before the tween ends, so the completion holds a handle and not
    // the pointer.
    eng::Handle<eng::Node> h = obj->handle();
    eng::Tweens::Scale(obj, 0.f, duration).SetEase(eng::Ease::InBack).OnComplete([h] {
        if (auto* n = h.get()) n->SetActive(false);
    });
}

// --- SaleButton ---

void SaleButton::Start() {
    saleToken_ = DialogControllerNew::OnShowDialogSale.Subscribe(lifetime(), [this] { Init(); });
    Init();
}

void SaleButton::OnDestroy() { DialogControllerNew::OnShowDialogSale.Unsubscribe(saleToken_); }

void SaleButton::Init() {
    if (auto* b = contentButton.get()) {
        b->node()->SetActive(true);
        // Init runs again on each sale event. Without the clear, handlers would pile up and one
        // click would open the dialog several times.
        b->onClick.Clear();
        b->onClick.Subscribe(lifetime(), [this] { OnSaleClick(); });
    }
    if (rewardedButton) rewardedButton->SetActive(false);
}

void SaleButton::OnSaleClick() {
    if (Sound::instance) Sound::instance->PlayButton();
    auto* cycle = DialogControllerNew::instance;
    // True only with a day cycle present, which is why the next condition may use the pointer
    // unchecked.
    bool special = cycle && cycle->IsHasSpecialEvent();
    if (special && cycle->CheckTimeShowSale(DialogType::SaleSpecial)) {
        ShopAnalytics::ViewItem(PlacementIAP::SALE_SPECIAL_IN_DIALOG, "button");
        Open(DialogType::SaleSpecial);
    } else if (special || !(cycle && cycle->CheckTimeShowSale(DialogType::SaleDoubleGold))) {
        if (FirebaseAnalyticsController::instance) FirebaseAnalyticsController::instance->SalePlacementIAP = "shop";
        Open(DialogType::Shop);
    } else {
        ShopAnalytics::ViewItem(PlacementIAP::SALE_DOUBLE_IN_DIALOG, "button");
        Open(DialogType::SaleDoubleGold);
    }
}

// --- TextTimeEndSale ---

void TextTimeEndSale::Start() { InvokeRepeating("Refresh", 0.f, 1.f, [this] { Refresh(); }); }

void TextTimeEndSale::Refresh() {
    if (!textTime) textTime = eng::HandleOf(node()->GetComponent<eng::Text>());
    auto set = [this](const std::string& text) {
        if (auto* t = textTime.get()) t->text = text;
    };
    // This sale is timed apart from the sale manager, so it is handled before the manager is
    // asked. An empty text hides the label.
    if (dialogType == DialogType::BlackFridaySale) {
        std::string left = DialogControllerNew::GetBlackFridaySaleTimeRemaining();
        if (left.empty())
            node()->SetActive(false);
        else
            set(left);
        return;
    }
    auto* sales = IAPSaleManager::Instance;
    auto* cycle = DialogControllerNew::instance;
    if (sales && sales->CheckTimeShowSale(dialogType)) {
        switch (dialogType) {
            case DialogType::piggyBankDialog:
                if (cycle) {
                    cycle->CheckTimeShowSale(DialogType::piggyBankDialog);
                    set(cycle->TextTimePiggy());
                }
                break;
            case DialogType::SaleStarterKit:
                set(sales->TextTimeStaterSale);
                // The label also goes when no starter pack is left to buy, although the sale's
                // time still runs.
                if (CUtils::GetNumCanBuySalePack(PackSaleKey(PackSaleIAP::START_PACK)) <= 0) node()->SetActive(false);
                break;
            case DialogType::SaleDoubleGold: set(sales->TextTimeDoubleSale); break;
            case DialogType::SaleSpecial:
                if (cycle) {
                    cycle->CheckTimeShowSale(DialogType::SaleSpecial);
                    set(cycle->TextTimeSpecialSale());
                }
                break;
            case DialogType::SaleRemoveAds: set(sales->TextTimeRemoveAdsSale); break;
            case DialogType::SaleBigest: set(sales->TextTimeBigestSale); break;
            default: break;
        }
        return;
    }
    // Reached when the manager is absent or the sale is over. The node is hidden first, so that
    // the shop's sizing sees it hidden.
    node()->SetActive(false);
    if (DialogController::instance)
        if (auto* shop = DialogController::instance->GetShopDialog()) shop->SetSizeCanvastItem();
}
