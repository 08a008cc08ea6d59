/*
 * Covers the time between a purchase and its delivery: a record of transaction ids, the notices
 * shown while the store works or fails, and the box where a pending product is claimed.
 * PurchaseNotices keeps its state in fields that Draw copies to the scene; ShowLoadingIAP starts
 * two delayed notices and HideLoadingIAP must end them. For a pending product it opens a
 * PurchasePendingDialog, whose Init picks the matching card and arms the claim. The claim then
 * grants the product through the Purchaser and closes the box.
 */
#include "shop/PendingPurchase.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/input/Screen.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/MonoUtils.h"
#include "foundation/MyLog.h"
#include "foundation/ResolutionFixed3D.h"
#include "foundation/ScreenFader.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"
#include "shop/ItemShop.h"
#include "shop/Purchaser.h"

bool TransactionIdPending::ContainId(const std::string& transactionId) const {
    for (const auto& id : transactionIds)
        if (id == transactionId) return true;
    return false;
}

// The nested braces build an object with one key, the shape FromJson reads back.
std::string TransactionIdPending::ToJson() const { return nlohmann::json{{"transactionIds", transactionIds}}.dump(); }

// Parsing runs without exceptions: broken text gives a value that is no object, hence false. `out`
// is replaced only on success, so a failed load keeps the old record. A missing key gives an empty
// record and true, and entries that are not strings are dropped: ["a", 5] loads as just "a".
bool TransactionIdPending::FromJson(const std::string& text, TransactionIdPending& out) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return false;
    TransactionIdPending record;
    if (j.contains("transactionIds")) {
        const auto& ids = j["transactionIds"];
        if (!ids.is_array()) return false;
        for (const auto& id : ids)
            if (id.is_string()) record.transactionIds.push_back(id.get<std::string>());
    }
    out = std::move(record);
    return true;
}

namespace {

std::string UiText(const char* key) {
    const std::string& cell = DataMultiLanguage::Get(key, LanguageControl::CurrentId());
    // The table keeps line breaks as a two-character backslash-n.
    std::string text;
    for (size_t i = 0; i < cell.size(); ++i) {
        // Only a backslash followed by n is converted; any other backslash, including one at the
        // very end, is copied as it is.
        if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += cell[i];
        }
    }
    return text;
}

void HideOverlay() {
    if (ScreenFader::instance) ScreenFader::instance->HideLoading();
}

// As the dialogs do: on tall screens the canvas follows the width, so the box stays inside it.
void FitCanvasToScreen(eng::Node* n) {
    eng::Canvas* canvas = n ? eng::CanvasOf(n) : nullptr;
    auto* scaler = canvas ? canvas->node()->GetComponent<eng::CanvasScaler>() : nullptr;
    if (!scaler) return;
    // Before a ResolutionFixed3D instance exists, the ratio is classified from the screen size
    // directly.
    auto ratio = ResolutionFixed3D::instance ? ResolutionFixed3D::instance->currRatio
                                             : ResolutionFixed3D::Classify(eng::Screen::width, eng::Screen::height).ratio;
    scaler->matchWidthOrHeight = ResolutionFixed3D::CanvasMatchFor(ratio);
}

void PopUp(eng::Node* box, float seconds, eng::Ease ease) {
    if (!box) return;
    // A scale tween still running from an earlier pop would fight the new one over localScale. The
    // tween is unscaled, so it also plays while game time is stopped.
    eng::Tweens::KillTweensOf(box);
    box->localScale = {0, 0, 1};
    eng::Tweens::Scale(box, 1.f, seconds).SetEase(ease).SetUnscaled();
}

void SetShown(eng::Node* n, bool shown) {
    if (n && n->activeSelf() != shown) n->SetActive(shown);
}

}  // namespace

void PurchaseNotices::Start() { Draw(false); }

// Brings the scene in line with the fields, so callers change the fields first and then draw. Each
// widget is optional except the panel; without it nothing is drawn.
void PurchaseNotices::Draw(bool pop) {
    eng::Node* panel = dialogPurchaseNoti.get();
    if (!panel) return;
    if (panelShown) FitCanvasToScreen(panel);
    SetShown(panel, panelShown);
    if (auto* t = purchaseFailedTitle.get()) t->text = title;
    if (auto* t = purchaseFailedMessage.get()) t->text = message;
    if (auto* b = purchaseBtnOk.get()) SetShown(b->node(), btnOkShown);
    if (auto* b = purchaseBtnClose.get()) SetShown(b->node(), btnCloseShown);
    SetShown(purchaseLoading.get(), spinnerShown);
    // Scales the panel's first child, not the panel itself.
    if (pop && panelShown && panel->childCount() > 0) PopUp(panel->GetChild(0), 0.3f, eng::Ease::OutBack);
}

// Shows nothing at once: a quick purchase ends before either delay and the player sees no notice.
// The first timer brings the processing notice, the second the one that says the purchase is still
// pending.
void PurchaseNotices::ShowLoadingIAP(const std::string& productId) {
    MyLog::Log("ShowLoadingIAP");
    _productId = productId;
    Invoke("ShowDialogPurchaseNotiPending", processingNoticeDelay, [this] { ShowDialogPurchaseNotiPending(); });
    Invoke("ActiveLoadingIAP", pendingNoticeDelay, [this] { ShowDialogPurchaseNoti("ExistingPurchasePending"); });
}

// Both timers are cancelled by the names used in ShowLoadingIAP; a name that differed would let a
// notice appear after the purchase ended. This also closes the panel, so a result notice has to be
// shown after this call, not before.
void PurchaseNotices::HideLoadingIAP() {
    MyLog::Log("HideLoadingIAP");
    _hasShowPurchaseNotiPending = false;
    _productId.clear();
    CancelInvoke("ShowDialogPurchaseNotiPending");
    CancelInvoke("ActiveLoadingIAP");
    OnCloseDialogPurchaseNoti();
    HideOverlay();
}

void PurchaseNotices::SetTexts(const char* titleKey, const char* messageKey) {
    title = UiText(titleKey);
    message = UiText(messageKey);
}

void PurchaseNotices::ShowDialogPurchaseNotiPending() {
    _hasShowPurchaseNotiPending = true;
    panelShown = true;
    SetTexts("transaction_pending_title", "transaction_pending_message_0");
    // No button is offered while the store is working, so the player cannot dismiss this notice.
    btnOkShown = btnCloseShown = false;
    spinnerShown = true;
    Draw(true);
}

// Picks texts and buttons by an exact match of the reason. The pending notice swaps OK for the
// close button; the other reasons keep OK.
void PurchaseNotices::ShowDialogPurchaseNoti(const std::string& reason) {
    _hasShowPurchaseNotiPending = false;
    panelShown = true;
    spinnerShown = false;
    btnOkShown = true;
    btnCloseShown = false;
    if (reason == "ExistingPurchasePending") {
        SetTexts("transaction_pending_title", "transaction_pending_message_1");
        btnOkShown = false;
        btnCloseShown = true;
    } else if (reason == "UserCancelled") {
        SetTexts("transaction_canceled", "transaction_canceled_message");
    } else if (reason == "DuplicateTransaction") {
        SetTexts("transaction_duplicate", "transaction_duplicate_message");
    } else if (!isConnectedToInternet || isConnectedToInternet()) {
        // Reached for any other reason when online. An unset connection check counts as online, so
        // the no-internet text needs a check that returned false.
        SetTexts("transaction_unknown", "transaction_unknown_message");
    } else {
        SetTexts("transaction_no_internet", "transaction_no_internet_message");
    }
    Draw(true);
}

// Leaves the timers of ShowLoadingIAP running: a later notice can still open after this one is
// closed.
void PurchaseNotices::OnCloseDialogPurchaseNoti() {
    panelShown = false;
    Draw(false);
    HideOverlay();
}

// The returned box may belong to another product than the one passed in, when an unclaimed one is
// already open. A box whose claim was clicked no longer blocks a new one, even while it is
// closing. Returns null when the template or its component is missing.
PurchasePendingDialog* PurchaseNotices::ShowDialogConfirmProductPending(const plat::StoreProduct& product) {
    // One confirmation at a time: a second product waits for the next sweep.
    if (auto* open = dynamic_cast<PurchasePendingDialog*>(confirmDialog.get()); open && !open->clicked) return open;
    eng::Node* node = eng::Templates::Instantiate(CONFIRM_TEMPLATE, confirmParent.get());
    MyLog::Log(std::string("[IAP] Dialog is null: ") + (node ? "False" : "True"));
    if (!node) return nullptr;
    auto* dialog = node->GetComponent<PurchasePendingDialog>();
    if (!dialog) return nullptr;
    MyLog::Log("[IAP] Load dialog done!");
    confirmDialog = eng::Handle<eng::Component>(static_cast<eng::Component*>(dialog));
    dialog->Init(product);
    return dialog;
}

// Polls the store every frame, so the hint goes away by itself once the store is initialized.
void CheckToastIAP::Update() {
    if (eng::Node* t = toast.get()) {
        bool show = !plat::Store::Instance().IsInitialized();
        if (t->activeSelf() != show) t->SetActive(show);
    }
}

void PurchasePendingDialog::Start() {
    FitCanvasToScreen(node());
    PopUp(content.get(), 0.5f, eng::Ease::OutBack);
    if (auto* dim = overlay ? overlay->GetComponent<eng::Image>() : nullptr) {
        dim->color.a = 0;
        // Fades from clear to an alpha of 180/255, about 0.71.
        eng::Tweens::Fade(dim, 180.f / 255.f, 0.5f).SetUnscaled();
    }
    if (auto* b = claimButton.get()) {
        b->onClick.Clear();
        b->onClick.Subscribe(lifetime(), [this] { OnClaimClick(); });
    }
}

namespace {
// The card's own flight origin for the coins its claim pays; a shop card's pending labels may
// hide it, so it is shown again first.
void ReadyToClaim(ItemShop& card) {
    card.node()->SetActive(true);
    card.InitPostMoveGold();
}
void ReadyToClaim(BeeItemShop& card) { card.InitGoldMoveCoin(); }

// Shows the first card that sells `id` (while none has shown yet) and hides the others.
template <class Card, class Arm>
void ShowCardOf(std::vector<eng::Handle<Card>>& cards, const std::string& id, bool& shown, const Arm& arm) {
    // `shown` is shared between the calls for both lists: a match among the product cards hides
    // all bee cards, and of two cards with the same product only the first appears.
    for (auto& h : cards) {
        Card* card = h.get();
        if (!card) continue;
        bool match = !shown && Purchaser::GetProductId(card->placementIAP) == id;
        card->node()->SetActive(match);
        if (!match) continue;
        shown = true;
        card->InitLabelPending();
        ReadyToClaim(*card);
        arm();
    }
}
}  // namespace

void PurchasePendingDialog::Init(const plat::StoreProduct& product) {
    if (MonoUtils::instance && MonoUtils::instance->closeButton) {
        // Remembers whether the close button was visible, so that Claim can restore that state
        // instead of always showing it.
        closeBtnActive = MonoUtils::instance->closeButton->node()->activeSelf();
        MonoUtils::instance->closeButton->node()->SetActive(false);
    }
    productPending = product;
    const std::string& id = product.definition.id;
    // Until this has run, a tap on the claim button does nothing. It runs once a card or the goods
    // view shows what will be granted.
    auto arm = [this, product] {
        productPending = product;
        claimClickAction = [this] { Claim(); };
    };
    bool shown = false;
    ShowCardOf(listItems, id, shown, arm);
    ShowCardOf(listItemsBee, id, shown, arm);
    // A product no card sells (a daily deal, a bundle) is shown by its goods, so it can be claimed.
    if (ItemShop* other = otherItem.get()) {
        other->node()->SetActive(!shown);
        if (!shown) {
            // The labels come from the product id through the catalogue, since this card's own
            // placement does not match the product.
            ShopCards::WriteGoods(*other, id);
            other->InitPostMoveGold();
            arm();
        }
    }
}

void PurchasePendingDialog::OnClaimClick() {
    // Calling an empty std::function throws, hence the test.
    if (claimClickAction) claimClickAction();
}

// `clicked` is set before anything is granted, so a second tap during the closing delay cannot
// grant again.
void PurchasePendingDialog::Claim() {
    if (clicked) return;
    clicked = true;
    if (auto* b = claimButton.get()) b->interactable = false;
    if (MonoUtils::instance && MonoUtils::instance->closeButton)
        MonoUtils::instance->closeButton->node()->SetActive(closeBtnActive);
    if (Purchaser* p = Purchaser::instance) {
        // Granted already (its own report came first): only the store still has to hear of it.
        bool fresh = !p->IsGranted(productPending);
        // `fresh` was read before this call, so it tells the state before this claim. A product
        // granted earlier still passes through here but skips the confirmation below.
        p->ProductPurchased(productPending, true);
        if (fresh) {
            // ConfirmProductPending takes no argument; the product is handed over in this field,
            // which must be set first.
            p->_productPending = productPending;
            p->ConfirmProductPending();
        }
    }
    // Runs even without a Purchaser, so the box does not stay open.
    Invoke("Close", 0.5f, [this] { Close(); });
}

// Fades the dimmer and shrinks the box for 0.5 s, then destroys the node; with the delay in Claim
// it is gone about 1 s after the tap. Without a box to animate, the node is destroyed at once.
void PurchasePendingDialog::Close() {
    if (auto* dim = overlay ? overlay->GetComponent<eng::Image>() : nullptr) eng::Tweens::Fade(dim, 0.f, 0.5f).SetUnscaled();
    eng::Node* box = content.get();
    if (!box) {
        node()->Destroy();
        return;
    }
    // Captures a handle, not a pointer, because the node may be destroyed by something else before
    // the tween ends.
    eng::Tweens::Scale(box, 0.f, 0.5f).SetEase(eng::Ease::InBack).SetUnscaled().OnComplete([h = node()->handle()] {
        if (auto* n = h.get()) n->Destroy();
    });
}
