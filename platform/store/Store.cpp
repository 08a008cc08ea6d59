#include "platform/store/Store.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Log.h"

namespace plat {
namespace {

std::unique_ptr<Store> gStore;

std::filesystem::path StateFile() { return eng::Files::DataDir() / "store.json"; }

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

Store& Store::Instance() {
    if (!gStore) gStore = std::make_unique<Store>();
    return *gStore;
}

void Store::ResetForTests() { gStore = std::make_unique<Store>(); }

void Store::Initialize(std::vector<StoreProductDefinition> catalogue) {
    products_.clear();
    held_.clear();
    for (auto& def : catalogue) {
        StoreProduct product;
        product.definition = std::move(def);
        products_.push_back(std::move(product));
    }
    Load();
    initialized_ = !initializeFails;
    eng::Log::Info("[Store] initialised: " + std::to_string(products_.size()) + " products" +
                   (initialized_ ? "" : " (failed)"));
}

const StoreProduct* Store::Find(const std::string& id) const {
    for (const auto& p : products_)
        if (p.definition.id == id) return &p;
    return nullptr;
}

StoreProduct* Store::FindMutable(const std::string& id) {
    return const_cast<StoreProduct*>(std::as_const(*this).Find(id));
}

std::string Store::NewTransaction(StoreProduct& product) {
    ++serial_;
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

void Store::Purchase(const std::string& id) {
    StoreProduct* product = FindMutable(id);
    if (!initialized_ || !product || !product->availableToPurchase) {
        StoreProduct unknown;
        if (product)
            unknown = *product;
        else
            unknown.definition.id = id;
        auto reason = !initialized_ ? PurchaseFailureReason::PurchasingUnavailable
                                    : PurchaseFailureReason::ProductUnavailable;
        if (listener_) listener_->OnPurchaseFailed(unknown, reason);
        return;
    }
    if (std::find(held_.begin(), held_.end(), id) != held_.end()) {
        if (listener_) listener_->OnPurchaseFailed(*product, PurchaseFailureReason::ExistingPurchasePending);
        return;
    }
    switch (nextOutcome) {
        case Outcome::Fail:
            if (listener_) listener_->OnPurchaseFailed(*product, failReason);
            return;
        case Outcome::Pending:
            held_.push_back(id);
            return;
        case Outcome::Interrupted:
            NewTransaction(*product);
            Save();
            return;
        case Outcome::Succeed:
            NewTransaction(*product);
            Save();
            Complete(*product);
            return;
    }
}

void Store::Complete(StoreProduct& product) {
    StoreProduct reported = product;
    if (finishOnComplete && product.definition.type == ProductType::Consumable) {
        product.hasReceipt = false;
        product.receipt.clear();
        Save();
    }
    if (listener_) listener_->OnPurchaseComplete(reported);
}

int Store::ReleasePending() {
    std::vector<std::string> held;
    held.swap(held_);
    int n = 0;
    for (const auto& id : held) {
        StoreProduct* product = FindMutable(id);
        if (!product) continue;
        NewTransaction(*product);
        Save();
        Complete(*product);
        ++n;
    }
    return n;
}

void Store::ConfirmPendingPurchase(const std::string& id) {
    StoreProduct* product = FindMutable(id);
    if (!product) return;
    if (product->definition.type == ProductType::Consumable) {
        product->hasReceipt = false;
        product->receipt.clear();
    }
    Save();
}

void Store::RestoreTransactions() {
    for (auto& p : products_)
        if (p.definition.type == ProductType::NonConsumable && p.hasReceipt && listener_)
            listener_->OnPurchaseComplete(p);
}

void Store::Save() const {
    nlohmann::json state = {{"serial", serial_}, {"receipts", nlohmann::json::array()}};
    for (const auto& p : products_)
        if (p.hasReceipt)
            state["receipts"].push_back(
                {{"id", p.definition.id}, {"transactionID", p.transactionID}, {"receipt", p.receipt}});
    if (!eng::Files::WriteFile(StateFile(), state.dump()))
        eng::Log::Warning("[Store] could not write " + StateFile().string());
}

void Store::Load() {
    auto text = eng::Files::ReadFile(StateFile());
    if (!text) return;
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
    serial_ = state.value("serial", 0LL);
    const auto& receipts = state.contains("receipts") ? state["receipts"] : nlohmann::json::array();
    if (!receipts.is_array()) return;
    for (const auto& r : receipts) {
        if (!r.is_object()) continue;
        StoreProduct* product = FindMutable(r.value("id", std::string()));
        if (!product) continue;
        product->hasReceipt = true;
        product->transactionID = r.value("transactionID", std::string());
        product->receipt = r.value("receipt", std::string());
    }
}

}  // namespace plat
