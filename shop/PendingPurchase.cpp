#include "shop/PendingPurchase.h"

#include <nlohmann/json.hpp>

#include "engine/ui/Selectable.h"
#include "foundation/MonoUtils.h"
#include "foundation/MyLog.h"
#include "foundation/ScreenFader.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"
#include "shop/Purchaser.h"

bool TransactionIdPending::ContainId(const std::string& transactionId) const {
    for (const auto& id : transactionIds)
        if (id == transactionId) return true;
    return false;
}

std::string TransactionIdPending::ToJson() const { return nlohmann::json{{"transactionIds", transactionIds}}.dump(); }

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

}  // namespace

void PurchaseNotices::ShowLoadingIAP(const std::string& productId) {
    MyLog::Log("ShowLoadingIAP");
    _productId = productId;
    Invoke("ShowDialogPurchaseNotiPending", processingNoticeDelay, [this] { ShowDialogPurchaseNotiPending(); });
    Invoke("ActiveLoadingIAP", pendingNoticeDelay, [this] { ShowDialogPurchaseNoti("ExistingPurchasePending"); });
}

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
    btnOkShown = btnCloseShown = false;
    spinnerShown = true;
}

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
        SetTexts("transaction_unknown", "transaction_unknown_message");
    } else {
        SetTexts("transaction_no_internet", "transaction_no_internet_message");
    }
}

void PurchaseNotices::OnCloseDialogPurchaseNoti() {
    panelShown = false;
    HideOverlay();
}

PurchasePendingDialog* PurchaseNotices::ShowDialogConfirmProductPending(const plat::StoreProduct& product) {
    eng::Node* node = eng::Node::Create("PurchasePendingDialog");
    MyLog::Log(std::string("[IAP] Dialog is null: ") + (node ? "False" : "True"));
    if (!node) return nullptr;
    auto* dialog = node->AddComponent<PurchasePendingDialog>();
    MyLog::Log("[IAP] Load dialog done!");
    confirmDialog = eng::Handle<eng::Component>(static_cast<eng::Component*>(dialog));
    dialog->Init(product);
    return dialog;
}

void CheckToastIAP::Update() {
    if (eng::Node* t = toast.get()) {
        bool show = !plat::Store::Instance().IsInitialized();
        if (t->activeSelf() != show) t->SetActive(show);
    }
}

void PurchasePendingDialog::Init(const plat::StoreProduct& product) {
    if (MonoUtils::instance && MonoUtils::instance->closeButton) {
        closeBtnActive = MonoUtils::instance->closeButton->node()->activeSelf();
        MonoUtils::instance->closeButton->node()->SetActive(false);
    }
    productPending = product;
    // No shop cards are carried yet: every product, daily deals included, can be claimed.
    claimArmed = true;
}

void PurchasePendingDialog::OnClaimClick() {
    if (claimArmed) Claim();
}

void PurchasePendingDialog::Claim() {
    if (clicked) return;
    clicked = true;
    if (MonoUtils::instance && MonoUtils::instance->closeButton)
        MonoUtils::instance->closeButton->node()->SetActive(closeBtnActive);
    if (Purchaser* p = Purchaser::instance) {
        p->ProductPurchased(productPending, true);
        p->ConfirmProductPending();
    }
    Invoke("Close", 0.5f, [this] { node()->Destroy(); });
}
