/*
 * Simulates an app store's purchase flow: Purchase settles the outcome at once from nextOutcome,
 * and the listener hears of it later. In between, the result waits as a timed report or a deferred
 * payment until a Pump finds it due. A consumable keeps its receipt, and cannot be bought again,
 * until ConfirmPendingPurchase takes the receipt away. Serial, charges, receipts and deferred
 * payments go to a JSON file that Initialize reads back, while queued reports live in memory only.
 * Initialize must come first, as it fills the product list that purchases are checked against.
 */
#include "platform/store/Store.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace plat {
namespace {

std::unique_ptr<Store> gStore;

std::filesystem::path StateFile() { return eng::Files::DataDir() / "store.json"; }

// Leaves `out` untouched unless the whole text is a number from 0 to 1e6: "2.5" is taken, "2s" is
// refused because parsing stops before the end. Written as !(s >= 0), the test also refuses NaN,
// which s < 0 would let through.
bool ReadSeconds(const char* name, double& out) {
    const char* v = std::getenv(name);
    if (!v || !*v) return false;
    char* end = nullptr;
    double s = std::strtod(v, &end);
    if (end == v || *end || !(s >= 0) || s > 1e6) {
        eng::Log::Warning(std::string("[Store] ") + name + " is no number of seconds: " + v);
        return false;
    }
    out = s;
    return true;
}

}  // namespace

const char* NameOf(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled: return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown: return "Unknown";
    }
    return "Unknown";
}

const char* Store::NameOf(Outcome outcome) {
    switch (outcome) {
        case Outcome::Succeed: return "succeed";
        case Outcome::Fail: return "fail";
        case Outcome::Pending: return "pending";
        case Outcome::Open: return "open";
        case Outcome::CrashAfterPay: return "crash-after-pay";
    }
    return "succeed";
}

Store& Store::Instance() {
    if (!gStore) gStore = std::make_unique<Store>();
    return *gStore;
}

// References got from Instance() before this call are dangling afterwards. The state file stays,
// so the new store reads it at its Initialize.
void Store::ResetForTests() { gStore = std::make_unique<Store>(); }

bool Store::SetOutcome(const std::string& word) {
    // "cancel" is not an Outcome of its own but Fail with another reason. The word "fail" sets its
    // reason again below, so an earlier "cancel" does not linger.
    if (word == "cancel") {
        nextOutcome = Outcome::Fail;
        failReason = PurchaseFailureReason::UserCancelled;
        return true;
    }
    for (Outcome o : kOutcomes)
        if (word == NameOf(o)) {
            nextOutcome = o;
            if (o == Outcome::Fail) failReason = PurchaseFailureReason::PaymentDeclined;
            return true;
        }
    return false;
}

// Has to run before Initialize to take full effect, since that reads initializeFails and, for the
// deferred payments it loads, pendingSeconds.
void Store::ConfigureFromEnvironment() {
    if (const char* v = std::getenv("WV_STORE_OUTCOME"); v && *v) {
        if (SetOutcome(v))
            eng::Log::Info(std::string("[Store] every payment: ") + v);
        else
            eng::Log::Warning(std::string("[Store] WV_STORE_OUTCOME: unknown outcome \"") + v +
                              "\" (succeed, fail, cancel, pending, open, crash-after-pay); payments succeed");
    }
    // A store that never connects (no account, no network): the game must say so and wait.
    if (const char* v = std::getenv("WV_STORE_UNAVAILABLE"); v && std::string(v) == "1") initializeFails = true;
    ReadSeconds("WV_STORE_PAYMENT_SECONDS", paymentSeconds);
    ReadSeconds("WV_STORE_PENDING_SECONDS", pendingSeconds);
}

double Store::Now() { return eng::Time::unscaledTime; }

void Store::Initialize(std::vector<StoreProductDefinition> catalogue) {
    products_.clear();
    reports_.clear();
    deferred_.clear();
    charged_.clear();
    for (auto& def : catalogue) {
        StoreProduct product;
        product.definition = std::move(def);
        products_.push_back(std::move(product));
    }
    // The products must be in place by now: loading attaches receipts and deferred payments to
    // known ids and skips the others. It happens even when the connection is made to fail.
    Load();
    initialized_ = !initializeFails;
    eng::Log::Info("[Store] initialised: " + std::to_string(products_.size()) + " products" +
                   (initialized_ ? "" : " (failed)"));
}

// The pointer leads into products_ and must not be kept across Initialize, which clears that list.
const StoreProduct* Store::Find(const std::string& id) const {
    for (const auto& p : products_)
        if (p.definition.id == id) return &p;
    return nullptr;
}

StoreProduct* Store::FindMutable(const std::string& id) {
    return const_cast<StoreProduct*>(std::as_const(*this).Find(id));
}

// Records the charge and gives the product its receipt in memory only, so callers must Save()
// afterwards. A deferred payment counts as charged when it completes, not when it is asked for.
// With serial_ at 6 the transaction becomes LOCAL.7 and the order GPA.LOCAL-7; purchaseTime
// carries the same 7, not a clock time. The receipt is JSON holding JSON as text twice over, so a
// reader parses the receipt, then "Payload", then "json".
std::string Store::NewTransaction(StoreProduct& product) {
    ++serial_;
    ++charged_[product.definition.id];
    product.transactionID = "LOCAL." + std::to_string(serial_);
    // The receipt follows the Google Play layout: the payload's "json" is the purchase data.
    nlohmann::json data = {{"orderId", "GPA.LOCAL-" + std::to_string(serial_)},
                           {"packageName", "local"},
                           {"productId", product.definition.id},
                           {"purchaseTime", serial_},
                           {"purchaseState", 0},
                           {"purchaseToken", product.transactionID},
                           {"acknowledged", false}};
    nlohmann::json payload = {{"json", data.dump()}, {"signature", ""}};
    product.receipt =
        nlohmann::json{{"Store", "LocalStore"}, {"TransactionID", product.transactionID}, {"Payload", payload.dump()}}
            .dump();
    product.hasReceipt = true;
    return product.transactionID;
}

// Only queues the failure; the listener hears of it from a Pump, even with a delay of 0, and not
// inside Purchase.
void Store::Fail(const StoreProduct& product, PurchaseFailureReason reason) {
    reports_.push_back({product.definition.id, Now() + paymentSeconds, true, reason});
}

// Failure reports count too, so a second purchase of the same id before the first result is
// delivered is a duplicate.
bool Store::InFlight(const std::string& id) const {
    return std::any_of(reports_.begin(), reports_.end(), [&](const Report& r) { return r.id == id; });
}

void Store::Purchase(const std::string& id) {
    StoreProduct* product = FindMutable(id);
    if (!initialized_ || !product || !product->availableToPurchase) {
        StoreProduct unknown;
        if (product)
            unknown = *product;
        else
            unknown.definition.id = id;
        reports_.push_back({id, Now() + paymentSeconds, true,
                            !initialized_ ? PurchaseFailureReason::PurchasingUnavailable
                                          : PurchaseFailureReason::ProductUnavailable});
        return;
    }
    if (std::any_of(deferred_.begin(), deferred_.end(), [&](const Deferred& d) { return d.id == id; })) {
        Fail(*product, PurchaseFailureReason::ExistingPurchasePending);
        return;
    }
    // A consumable is bought again only once its last transaction is finished.
    if (InFlight(id) || (product->definition.type == ProductType::Consumable && product->hasReceipt)) {
        Fail(*product, PurchaseFailureReason::DuplicateTransaction);
        return;
    }
    switch (nextOutcome) {
        case Outcome::Fail:
            Fail(*product, failReason);
            return;
        case Outcome::Pending:
            // A due time of -1 means no approval by time: Pump passes it over and ReleasePending
            // has to complete it. With Now() at 10 and pendingSeconds at 5, the first Pump at 15
            // or later completes it.
            deferred_.push_back({id, pendingSeconds >= 0 ? Now() + pendingSeconds : -1});
            Save();
            eng::Log::Info("[Store] payment of " + id + " deferred");
            return;
        case Outcome::Open:
            // No report is queued, so the listener is not told of this payment. The saved receipt
            // is what shows it, also after a restart.
            NewTransaction(*product);
            Save();
            eng::Log::Info("[Store] paid " + id + " (" + product->transactionID + "), left open");
            return;
        case Outcome::CrashAfterPay:
            NewTransaction(*product);
            // Must come before the stop: SIGKILL cannot be caught and runs no clean-up, so the
            // next run knows of the payment only from this file. A `crash` callback, when set,
            // takes the signal's place.
            Save();
            eng::Log::Warning("[Store] paid " + id + " (" + product->transactionID + "); the app stops now");
            if (crash)
                crash();
            else
                std::raise(SIGKILL);
            return;
        case Outcome::Succeed:
            NewTransaction(*product);
            Save();
            eng::Log::Info("[Store] paid " + id + " (" + product->transactionID + ")");
            // The receipt is already saved while the report still waits. If the process ends in
            // between, the report is lost but the next Initialize finds the receipt.
            reports_.push_back({id, Now() + paymentSeconds});
            return;
    }
}

// Takes everything due off both lists before calling the listener, because a callback may call
// Purchase and so change reports_ or deferred_ in the middle of a walk. What a callback queues
// therefore waits for a later Pump, even when it is due at once.
void Store::Pump() {
    double now = Now();
    std::vector<Report> due;
    for (auto it = reports_.begin(); it != reports_.end();) {
        if (it->due <= now) {
            due.push_back(*it);
            it = reports_.erase(it);
        } else {
            ++it;
        }
    }
    std::vector<std::string> approved;
    for (auto it = deferred_.begin(); it != deferred_.end();) {
        if (it->due >= 0 && it->due <= now) {
            approved.push_back(it->id);
            it = deferred_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Report& r : due) {
        const StoreProduct* product = Find(r.id);
        // The listener gets a copy, so confirming the purchase inside the callback does not clear
        // the receipt it is reading. The id is set separately because a failed purchase may name a
        // product that is not in the catalogue.
        StoreProduct reported;
        if (product) reported = *product;
        reported.definition.id = r.id;
        if (!listener_) continue;
        eng::Log::Info("[Store] reports " + r.id + (r.failed ? std::string(" failed: ") + plat::NameOf(r.reason) : " complete"));
        if (r.failed)
            listener_->OnPurchaseFailed(reported, r.reason);
        else
            listener_->OnPurchaseComplete(reported);
    }
    for (const auto& id : approved) CompleteDeferred(id);
}

// The caller must have taken the entry off deferred_ already, as Pump and ReleasePending do.
// Otherwise the Save here would store the payment as both paid and deferred, and it would be
// charged again after a reload.
void Store::CompleteDeferred(const std::string& id) {
    StoreProduct* product = FindMutable(id);
    if (!product) return;
    NewTransaction(*product);
    Save();
    eng::Log::Info("[Store] deferred payment of " + id + " completed (" + product->transactionID + ")");
    StoreProduct reported = *product;
    if (listener_) listener_->OnPurchaseComplete(reported);
}

int Store::ReleasePending() {
    std::vector<Deferred> held;
    // Emptying the list before any callback runs means a payment deferred from inside one stays
    // held for the next release and is not in the returned count.
    held.swap(deferred_);
    Save();
    for (const auto& d : held) CompleteDeferred(d.id);
    return int(held.size());
}

void Store::ConfirmPendingPurchase(const std::string& id) {
    StoreProduct* product = FindMutable(id);
    if (!product) return;
    // Only a consumable gives up its receipt, and a second confirmation of it returns early. Other
    // types keep theirs; for a non-consumable it is what RestoreTransactions goes by.
    if (product->definition.type == ProductType::Consumable) {
        if (!product->hasReceipt) return;
        product->hasReceipt = false;
        product->receipt.clear();
        eng::Log::Info("[Store] finished " + id + " (" + product->transactionID + ")");
    }
    Save();
}

// Calls the listener directly, inside this call and without waiting for a Pump. The listener must
// not call Initialize from here, as that would clear the list being walked.
void Store::RestoreTransactions() {
    for (auto& p : products_)
        if (p.definition.type == ProductType::NonConsumable && p.hasReceipt && listener_)
            listener_->OnPurchaseComplete(p);
}

int Store::Charged(const std::string& id) const {
    auto it = charged_.find(id);
    return it == charged_.end() ? 0 : it->second;
}

void Store::Save() const {
    nlohmann::json state = {{"serial", serial_},
                            {"receipts", nlohmann::json::array()},
                            {"deferred", nlohmann::json::array()},
                            {"charged", charged_}};
    for (const auto& p : products_)
        if (p.hasReceipt)
            state["receipts"].push_back(
                {{"id", p.definition.id}, {"transactionID", p.transactionID}, {"receipt", p.receipt}});
    // Only the id is kept, not the due time, so after a reload the payment waits the full
    // pendingSeconds again.
    for (const auto& d : deferred_) state["deferred"].push_back(d.id);
    if (!eng::Files::WriteFile(StateFile(), state.dump()))
        eng::Log::Warning("[Store] could not write " + StateFile().string());
}

void Store::Load() {
    auto text = eng::Files::ReadFile(StateFile());
    if (!text) return;
    // The parse in LoadState does not throw, but value() does when a field has another type, such
    // as a number as "id". What was read before that entry stays, and the store still starts.
    try {
        LoadState(*text);
    } catch (const std::exception& e) {
        eng::Log::Warning(std::string("[Store] unreadable receipts: ") + e.what());
    }
}

void Store::LoadState(const std::string& text) {
    nlohmann::json state = nlohmann::json::parse(text, nullptr, false);
    if (!state.is_object()) {
        // The receipts in it are the player's purchases: kept aside, never written over.
        eng::Files::SetAside(StateFile(), "holds no readable receipts");
        return;
    }
    // Each part is checked by itself, so a missing or mistyped one leaves its member as it was and
    // the rest still loads.
    if (auto s = state.find("serial"); s != state.end() && s->is_number_integer()) serial_ = s->get<long long>();
    if (auto c = state.find("charged"); c != state.end() && c->is_object())
        for (const auto& [id, n] : c->items())
            if (n.is_number_integer()) charged_[id] = n.get<int>();
    if (auto d = state.find("deferred"); d != state.end() && d->is_array())
        for (const auto& id : *d)
            if (id.is_string() && Find(id.get<std::string>()))
                deferred_.push_back({id.get<std::string>(), pendingSeconds >= 0 ? Now() + pendingSeconds : -1});
    auto r = state.find("receipts");
    if (r == state.end() || !r->is_array()) return;
    for (const auto& e : *r) {
        if (!e.is_object()) continue;
        StoreProduct* product = FindMutable(e.value("id", std::string()));
        if (!product) continue;
        product->hasReceipt = true;
        product->transactionID = e.value("transactionID", std::string());
        product->receipt = e.value("receipt", std::string());
    }
}

}  // namespace plat
