// The store-purchase singleton on the persistent object: the catalogue look-ups, the buy click,
// the store's completion and failure, the grant by product id with its flights and analytics,
// the pending-purchase sweep and confirmation, and the record of collected VIP rewards.
#pragma once
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Node.h"
#include "platform/store/Store.h"
#include "shop/PendingPurchase.h"
#include "shop/PlacementIAP.h"
#include "shop/ProductCatalogue.h"
#include "shop/VipDailyReward.h"

class Purchaser : public eng::Component, public plat::StoreListener {
public:
    using Product = plat::StoreProduct;
    static inline Purchaser* instance = nullptr;

#define WV_PRODUCT_ID(name, suffix) static inline const std::string name = ProductCatalogue::ProductId(suffix);
    WV_PRODUCT_ID(iaplv1, "lv1") WV_PRODUCT_ID(iaplv2, "lv2") WV_PRODUCT_ID(iaplv3, "lv3")
    WV_PRODUCT_ID(iaplv4, "lv4") WV_PRODUCT_ID(iaplv5, "lv5")
    WV_PRODUCT_ID(iaplv_removeads, "removeads") WV_PRODUCT_ID(iaplv_removeads_sale, "removeadssale")
    WV_PRODUCT_ID(iaplv_doublegold, "doublegold") WV_PRODUCT_ID(iaplv_getsixtyspin, "spinpack")
    WV_PRODUCT_ID(iaplv_pack1, "pack1") WV_PRODUCT_ID(iaplv_pack2, "pack2") WV_PRODUCT_ID(iaplv_pack3, "pack3")
    WV_PRODUCT_ID(iaplv_pack4, "pack4") WV_PRODUCT_ID(iaplv_pack5, "pack5")
    WV_PRODUCT_ID(iaplv_packPiggyBank, "piggybank") WV_PRODUCT_ID(iaplv_supersale, "supersale")
    WV_PRODUCT_ID(iaplv_bigestsale, "bigestsale")
    WV_PRODUCT_ID(iaplv_beepack1, "beepack1") WV_PRODUCT_ID(iaplv_beepack2, "beepack2")
    WV_PRODUCT_ID(iaplv_beepack3, "beepack3") WV_PRODUCT_ID(iaplv_beepack4, "beepack4")
    WV_PRODUCT_ID(iaplv_specialevent, "specialsale")
    WV_PRODUCT_ID(iaplv_daily1, "dailydeal1") WV_PRODUCT_ID(iaplv_daily2, "dailydeal2")
    WV_PRODUCT_ID(iaplv_daily3, "dailydeal3") WV_PRODUCT_ID(iaplv_daily4, "dailydeal4")
    WV_PRODUCT_ID(iaplv_daily5, "dailydeal5") WV_PRODUCT_ID(iaplv_daily6, "dailydeal6")
    WV_PRODUCT_ID(iaplv_daily7, "dailydeal7") WV_PRODUCT_ID(iaplv_daily8, "dailydeal8")
    WV_PRODUCT_ID(iaplv_daily9, "dailydeal9") WV_PRODUCT_ID(iaplv_daily10, "dailydeal10")
    WV_PRODUCT_ID(iap_blackfridaybundle1, "sale1") WV_PRODUCT_ID(iap_blackfridaybundle2, "sale2")
#undef WV_PRODUCT_ID

    // --- Catalogue look-ups ---
    static std::string GetNameItem(PlacementIAP placementIAP);
    static std::string GetProductId(PlacementIAP placementIAP);
    static std::string GetNameItem(const std::string& productId);
    static std::string ConvertItemNameToNameProduct(const std::string& nameItem);
    static std::string ConvertPlacementIAPToPromotion(PlacementIAP placementIAP);
    // The simulated store's catalogue: every product id with its kind and a price.
    static std::vector<plat::StoreProductDefinition> StoreCatalogue();

    // --- Purchase flow ---
    // Every buy button calls this: the click, then the store's payment of the placement's product
    // (or of `storeProductId`, for store buttons that sell a product of their own, the daily
    // deals); `customNameItem` (may be null) replaces the reported item name.
    void ClickBuyProduct(PlacementIAP placementIAP, bool isBuySale, bool isRemoveAdsPurchase,
                         const std::string* customNameItem = nullptr, const std::string& storeProductId = "");
    void IAPButton_ProductPurchased(const Product& product);
    void IAPButton_ProductPurchaseFAILED(const Product& product, plat::PurchaseFailureReason reason);
    void ProductPurchased(const Product& product, bool ignorePushEvenntInAppPurchase);
    void BuyProductFinished(bool isGoldPurchaser);
    void SetRemoveAds();
    void PushEventInAppPurchase(const Product& product);
    static std::string GetOrderId(const Product& product);
    void CallSendBuyIAPSuccessfulEvent(const Product& product, bool ignore);

    // --- Pending purchases ---
    void InitProductPending();
    void SweepStoreProducts();
    void ShowDialogConfirmProductPending(const Product& product);
    void ConfirmProductPending();
    bool FetchDone() const { return _fetchDone; }

    // --- Exactly once ---
    // A consumable's transaction id is stored here in the same save as its goods, and only then is
    // the transaction finished at the store; a transaction the store still holds whose id is
    // stored was granted before a crash and is only finished.
    static constexpr const char* PREF_GRANTED = "iap_granted_transactions";
    bool IsGranted(const Product& product) const;
    // Finishes the transaction at the store and forgets its stored id.
    void FinishTransaction(const Product& product);

    // --- VIP daily reward ---
    void InitSubscription();
    // The VIP player: the VIP track is open (above level VIP_FROM_LEVEL, or a VIP subscription).
    static constexpr int VIP_FROM_LEVEL = 80;
    static bool IsVipMember();
    // Today's VIP coins are due: a VIP player whose loaded record holds no entry for today.
    bool HasColectVipReward();
    void SubscriptionCollectDone();
    bool IAPSubscriptionIsCollect(const eng::DateTime& dateTime);
    void SaveIAPSubscription();
    void NewIAPSubscription();

    // plat::StoreListener
    void OnPurchaseComplete(const Product& product) override { IAPButton_ProductPurchased(product); }
    void OnPurchaseFailed(const Product& product, plat::PurchaseFailureReason reason) override {
        IAPButton_ProductPurchaseFAILED(product, reason);
    }

    // Raised after a daily-deal grant.
    static inline eng::Event<> OnDailyDealPurchase;

    // The special sale the sale-banner configuration holds.
    struct SaleConfig {
        int option = 0;
        std::string typeEvent;
    };
    // The simulated store starts with the purchaser unless someone else initialises it.
    static inline bool initializeStoreOnStart = true;

    // Click state.
    PlacementIAP _placementIAP = PlacementIAP::LV1;
    std::string _nameItem, _promotion, _salePlacement;
    bool _isClickBuyProduct = false;
    bool onRemoveAdsPurchasedClick = false;
    bool _isBuySale = false;
    bool _isClickMistake = false;
    std::set<std::string> _productPurchased;
    eng::Handle<eng::Node> posMoveGold;

    // Pending sweep.
    TransactionIdPending _transactionIdPending;
    std::optional<Product> _productPending;
    std::vector<Product> _productPurchasedNotCollectReward;
    bool _fetchDone = false;
    bool _firstSweepDone = false;

    // VIP reward record.
    std::optional<IAPSubscriptionData> _iapSubscriptionData;
    bool _initSubscription = false;

    std::string TypeName() const override { return "Purchaser"; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Returns the product's isGoldPurchaser, or nullopt for an id outside the catalogue.
    std::optional<bool> Grant(const Product& product);
    void PayCoins(int amount, std::function<void()> completion, bool setDownIndicator);
    void AddItem(VirtualCurrencyNameType type, int amount, bool throughWallet);
    bool HasStartPoint() const;
    std::vector<std::string> GrantedIds() const;
    void StoreGrantedIds(const std::vector<std::string>& ids);
    void AddIapBill(const std::string& dateTime, const std::string& idIap);
};
