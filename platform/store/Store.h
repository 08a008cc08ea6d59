// Local stand-in for the app store: a simulated store that holds the product catalogue with
// prices, runs a purchase that succeeds, fails or goes pending as a setting tells it, keeps
// unfinished transactions and owned non-consumables in the data folder across restarts, and
// confirms pending purchases. Listeners hear completions and failures on the calling thread.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

enum class ProductType { Consumable, NonConsumable };

struct StoreProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
    double localizedPrice = 0.0;   // in the store's currency
    std::string isoCurrencyCode = "USD";
    std::string localizedPriceString;  // e.g. "$0.99"
};

struct StoreProduct {
    StoreProductDefinition definition;
    bool availableToPurchase = true;
    bool hasReceipt = false;
    std::string receipt;        // JSON text {"Store", "TransactionID", "Payload"}
    std::string transactionID;
};

// Failure reasons by their store names.
enum class PurchaseFailureReason {
    PurchasingUnavailable, ExistingPurchasePending, ProductUnavailable, SignatureInvalid, UserCancelled,
    PaymentDeclined, DuplicateTransaction, Unknown
};
const char* NameOf(PurchaseFailureReason reason);

class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnPurchaseComplete(const StoreProduct& product) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) = 0;
};

class Store {
public:
    // What the next purchase does (tests and the developer menu set it).
    enum class Outcome {
        Succeed,        // completes and is reported at once
        Fail,           // fails with `failReason`
        Pending,        // held; ReleasePending reports it later
        Interrupted,    // paid but not reported: the app "closed" mid-purchase, the next run finds it
    };

    static Store& Instance();
    // A fresh store with nothing initialised (tests).
    static void ResetForTests();

    // Defines the catalogue and loads owned and unfinished transactions from the data folder.
    // Only after this does IsInitialized answer true (unless `initializeFails` is set).
    void Initialize(std::vector<StoreProductDefinition> catalogue);
    bool IsInitialized() const { return initialized_; }

    const std::vector<StoreProduct>& Products() const { return products_; }
    const StoreProduct* Find(const std::string& id) const;

    void SetListener(StoreListener* listener) { listener_ = listener; }
    // Starts the payment of a product. Unknown ids and an uninitialised store fail.
    void Purchase(const std::string& id);
    // Reports the held pending purchases as completions (oldest first); returns how many.
    int ReleasePending();
    // Finishes a transaction: the consumable's receipt goes away; a non-consumable stays owned.
    void ConfirmPendingPurchase(const std::string& id);
    // Non-consumables keep their receipt; restore reports each owned one as a completion.
    void RestoreTransactions();

    // Settings.
    Outcome nextOutcome = Outcome::Succeed;
    PurchaseFailureReason failReason = PurchaseFailureReason::UserCancelled;
    bool initializeFails = false;
    // Finish consumable transactions as soon as their completion is reported.
    bool finishOnComplete = true;

private:
    void Save() const;
    void Load();
    void LoadState(const std::string& text);
    StoreProduct* FindMutable(const std::string& id);
    void Complete(StoreProduct& product);
    std::string NewTransaction(StoreProduct& product);

    bool initialized_ = false;
    std::vector<StoreProduct> products_;
    std::vector<std::string> held_;  // ids of pending purchases, oldest first
    StoreListener* listener_ = nullptr;
    long long serial_ = 0;
};

}  // namespace plat
