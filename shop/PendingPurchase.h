// What the player sees while a payment runs and after one completed without a waiting click:
// the stored list of pending transaction ids, the notice panel (processing, pending and failure
// notices), the store-loading overlay and the confirmation dialog where a pending purchase is
// claimed.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "platform/store/Store.h"

// Stored whole as JSON in "TransactionIdPending".
struct TransactionIdPending {
    std::vector<std::string> transactionIds;
    bool ContainId(const std::string& transactionId) const;
    std::string ToJson() const;
    // False for a text that is no such record.
    static bool FromJson(const std::string& text, TransactionIdPending& out);
};

namespace eng {
class Button;
class Text;
}  // namespace eng
class BeeItemShop;
class ItemShop;

// The notice panel of the day cycle: the waiting notices of a buy click and the failure notices.
// The panel's widgets follow this state.
class PurchaseNotices : public eng::Component {
public:
    static inline PurchaseNotices* instance = nullptr;
    static constexpr const char* CONFIRM_TEMPLATE = "Dialog/PurchasePendingDialog";

    // The panel (its first child is the box that pops up), its texts, buttons and spinner.
    eng::Handle<eng::Node> dialogPurchaseNoti;
    eng::Handle<eng::Text> purchaseFailedTitle, purchaseFailedMessage;
    eng::Handle<eng::Button> purchaseBtnOk, purchaseBtnClose;
    eng::Handle<eng::Node> purchaseLoading;
    // Where the confirmation dialog is made (a layer that outlives scene changes).
    eng::Handle<eng::Node> confirmParent;

    // Desktop is not Android: the processing notice shows 15 s after the click (5 s on Android).
    float processingNoticeDelay = 15.f;
    float pendingNoticeDelay = 180.f;

    // Panel state.
    bool panelShown = false;
    std::string title, message;
    bool btnOkShown = false, btnCloseShown = false, spinnerShown = false;

    std::string _productId;
    bool _hasShowPurchaseNotiPending = false;
    // The confirmation dialog made last.
    eng::Handle<eng::Component> confirmDialog;
    bool HasShowPurchaseNotiPending() const { return _hasShowPurchaseNotiPending; }

    void ShowLoadingIAP(const std::string& productId);
    void HideLoadingIAP();
    void ShowDialogPurchaseNotiPending();
    void ShowDialogPurchaseNoti(const std::string& reason);
    void OnCloseDialogPurchaseNoti();
    // Creates the confirmation dialog for a product; null when it cannot be made.
    class PurchasePendingDialog* ShowDialogConfirmProductPending(const plat::StoreProduct& product);

    // Whether the device is online (the failure notice tells offline players so).
    static inline std::function<bool()> isConnectedToInternet;

    std::string TypeName() const override { return "PurchaseNotices"; }

protected:
    void Awake() override { if (!instance) instance = this; }
    void Start() override;
    void OnDestroy() override { if (instance == this) instance = nullptr; }

private:
    void SetTexts(const char* titleKey, const char* messageKey);
    // Writes the state onto the panel's widgets; `pop` lets the box scale up from nothing.
    void Draw(bool pop);
};

// Shows `toast` exactly while the store has not finished its initialisation.
class CheckToastIAP : public eng::Component {
public:
    eng::Handle<eng::Node> toast;
    std::string TypeName() const override { return "CheckToastIAP"; }

protected:
    void Update() override;
};

// The confirmation dialog of a pending purchase: the card of the product it is about to grant,
// and one claim that grants it and confirms it to the store.
class PurchasePendingDialog : public eng::Component {
public:
    std::vector<eng::Handle<ItemShop>> listItems;
    std::vector<eng::Handle<BeeItemShop>> listItemsBee;
    // Shows the goods of a product no card sells (the daily deals, the bundles): filled from the
    // catalogue's grant.
    eng::Handle<ItemShop> otherItem;
    eng::Handle<eng::Node> content, overlay;
    eng::Handle<eng::Button> claimButton;
    plat::StoreProduct productPending;
    std::function<void()> claimClickAction;  // set once a card shows the product
    bool clicked = false;
    bool closeBtnActive = false;

    void Init(const plat::StoreProduct& product);
    void OnClaimClick();

    std::string TypeName() const override { return "PurchasePendingDialog"; }

protected:
    void Start() override;

private:
    void Claim();
    void Close();
};
