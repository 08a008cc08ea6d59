// Local stand-in for the app store: a simulated store that holds the product catalogue with
// prices, takes a payment that succeeds, fails, is deferred or is left open as a setting tells
// it, reports the result a moment later on the main thread, keeps every transaction open until
// the game finishes it, keeps owned non-consumables and deferred purchases in the data folder
// across restarts, and counts the payments it took per product.
#pragma once
#include <functional>
#include <map>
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
    // What a payment does (the setting WV_STORE_OUTCOME, the developer panel and tests set it).
    enum class Outcome {
        Succeed,       // paid, then reported as complete
        Fail,          // reported as failed with `failReason`, nothing paid
        Pending,       // deferred: completes later (ReleasePending, `pendingSeconds`), kept across restarts
        Open,          // paid but never reported in this run: the next run finds the open transaction
        CrashAfterPay, // paid, then the app dies before it hears of it
    };
    static constexpr Outcome kOutcomes[] = {Outcome::Succeed, Outcome::Fail, Outcome::Pending, Outcome::Open,
                                            Outcome::CrashAfterPay};
    // The setting's words: "succeed", "fail", "cancel", "pending", "open", "crash-after-pay".
    static const char* NameOf(Outcome outcome);

    static Store& Instance();
    // A fresh store with nothing initialised (tests).
    static void ResetForTests();

    // Reads WV_STORE_OUTCOME ("fail" declines the payment, "cancel" is the player cancelling),
    // WV_STORE_PAYMENT_SECONDS and WV_STORE_PENDING_SECONDS. An unknown word is logged and ignored.
    void ConfigureFromEnvironment();
    // Applies one outcome word; false for a word it does not know.
    bool SetOutcome(const std::string& word);

    // Defines the catalogue and loads owned, open and deferred transactions from the data folder.
    // Only after this does IsInitialized answer true (unless `initializeFails` is set).
    void Initialize(std::vector<StoreProductDefinition> catalogue);
    bool IsInitialized() const { return initialized_; }

    const std::vector<StoreProduct>& Products() const { return products_; }
    const StoreProduct* Find(const std::string& id) const;

    void SetListener(StoreListener* listener) { listener_ = listener; }
    // Starts the payment of a product; its result is reported by a later Pump. Unknown ids and an
    // uninitialised store fail; a product with an unfinished transaction fails as a duplicate.
    void Purchase(const std::string& id);
    // Reports the results that are due (their time, in unscaled engine seconds, has come). The game
    // calls it every frame.
    void Pump();
    // A result of this product is still to be reported.
    bool InFlight(const std::string& id) const;
    // Completes the deferred purchases now (oldest first); returns how many.
    int ReleasePending();
    int DeferredCount() const { return int(deferred_.size()); }
    // Finishes a transaction: the consumable's receipt goes away; a non-consumable stays owned.
    void ConfirmPendingPurchase(const std::string& id);
    // Non-consumables keep their receipt; restore reports each owned one as a completion.
    void RestoreTransactions();
    // Payments taken for a product since the data folder was made (a bank statement of sorts).
    int Charged(const std::string& id) const;

    // Settings.
    Outcome nextOutcome = Outcome::Succeed;
    PurchaseFailureReason failReason = PurchaseFailureReason::UserCancelled;
    bool initializeFails = false;
    double paymentSeconds = 0.8;   // from the tap to the store's report
    double pendingSeconds = -1;    // a deferred purchase completes after this long; < 0: never by itself
    // How the app dies after a "crash-after-pay" payment (tests replace it).
    std::function<void()> crash;

private:
    struct Report {
        std::string id;
        double due = 0;
        bool failed = false;
        PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
    };
    struct Deferred {
        std::string id;
        double due = -1;  // < 0: waits for ReleasePending
    };

    void Save() const;
    void Load();
    void LoadState(const std::string& text);
    StoreProduct* FindMutable(const std::string& id);
    std::string NewTransaction(StoreProduct& product);
    void Fail(const StoreProduct& product, PurchaseFailureReason reason);
    void CompleteDeferred(const std::string& id);
    static double Now();

    bool initialized_ = false;
    std::vector<StoreProduct> products_;
    std::vector<Report> reports_;      // results waiting for their time
    std::vector<Deferred> deferred_;   // deferred purchases, oldest first
    std::map<std::string, int> charged_;
    StoreListener* listener_ = nullptr;
    long long serial_ = 0;
};

}  // namespace plat
