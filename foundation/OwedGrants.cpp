/*
 * Keeps a ledger of grants as JSON text in two preferences, one for what is owed and one for the
 * ids last paid. Load turns the owed text into a list and Store writes a whole list back, so each
 * change is a read, an edit of the copy and a full rewrite. Nothing is cached between calls: the
 * preferences are the only shared state. Owe asks the paid ids before it writes, Pay credits a
 * grant and moves its id from one record to the other, and PayAll runs Pay over what it finds at
 * start.
 */
#include "foundation/OwedGrants.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/CurrencyController.h"

namespace {

using Grant = OwedGrants::Grant;

std::vector<Grant> Load() {
    std::vector<Grant> out;
    const std::string text = CPlayerPrefs::GetString(OwedGrants::PREF_OWED, "");
    if (text.empty()) return out;
    // With exceptions off, broken text parses to a discarded value, which is not an array and so
    // ends in the check below.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_array()) {
        eng::Log::Error("[Grants] the record of owed grants cannot be read; left as it is");
        return out;
    }
    for (const auto& e : j) {
        // The id is what every lookup and the paid record go by, so an entry without one is passed
        // over and the rest still load.
        if (!e.is_object() || !e.contains("id") || !e["id"].is_string()) continue;
        Grant g;
        g.id = e["id"].get<std::string>();
        g.coins = e.value("coins", 0);
        g.from = VirtualCurrencyFrom(e.value("from", 0));
        g.valueType = VirtualCurrencyValueType(e.value("value", 0));
        // Store leaves "items" out for a grant of coins alone, so its absence is normal. A pair
        // that is not two integers is dropped without losing the grant.
        if (auto it = e.find("items"); it != e.end() && it->is_array())
            for (const auto& item : *it)
                if (item.is_array() && item.size() == 2 && item[0].is_number_integer() && item[1].is_number_integer())
                    g.items.emplace_back(VirtualCurrencyNameType(item[0].get<int>()), item[1].get<int>());
        out.push_back(std::move(g));
    }
    return out;
}

void Store(const std::vector<Grant>& grants) {
    // An empty ledger has no key at all; Load then takes its early return.
    if (grants.empty()) {
        CPlayerPrefs::DeleteKey(OwedGrants::PREF_OWED);
        return;
    }
    nlohmann::json j = nlohmann::json::array();
    for (const Grant& g : grants) {
        // The enums are stored as their numbers, so renumbering them would change the meaning of
        // grants already on disk.
        nlohmann::json e = {{"id", g.id}, {"coins", g.coins}, {"from", int(g.from)}, {"value", int(g.valueType)}};
        if (!g.items.empty()) {
            nlohmann::json items = nlohmann::json::array();
            // Each item becomes a two-number array, the shape Load checks for: two of the type
            // numbered 3 are written as [3,2].
            for (auto& [type, n] : g.items) items.push_back({int(type), n});
            e["items"] = std::move(items);
        }
        j.push_back(std::move(e));
    }
    CPlayerPrefs::SetString(OwedGrants::PREF_OWED, j.dump());
}

std::string Describe(const Grant& g) {
    std::string s = g.id + ":";
    if (g.coins) s += " " + std::to_string(g.coins) + " coins";
    for (auto& [type, n] : g.items) s += " " + std::to_string(n) + " " + NameOf(type);
    return s;
}

}  // namespace

std::vector<std::string> OwedGrants::RecentlyPaid() {
    std::vector<std::string> ids;
    // Text that does not parse to an array gives an empty list, so no id counts as paid.
    nlohmann::json j = nlohmann::json::parse(CPlayerPrefs::GetString(PREF_PAID, ""), nullptr, false);
    if (j.is_array())
        for (const auto& id : j)
            if (id.is_string()) ids.push_back(id.get<std::string>());
    return ids;
}

void OwedGrants::Owe(const Grant& grant, bool save) {
    auto paid = RecentlyPaid();
    if (std::find(paid.begin(), paid.end(), grant.id) != paid.end()) {
        eng::Log::Warning("[Grants] " + grant.id + " was paid already; not owed again");
        return;
    }
    auto owed = Load();
    auto it = std::find_if(owed.begin(), owed.end(), [&](const Grant& g) { return g.id == grant.id; });
    // Replacing in place keeps the ledger to one entry per id and leaves its order alone.
    if (it != owed.end()) *it = grant;
    else owed.push_back(grant);
    Store(owed);
    if (save) CPlayerPrefs::Save();
    eng::Log::Info("[Grants] owed " + Describe(grant));
}

bool OwedGrants::IsOwed(const std::string& id) { return Find(id).has_value(); }

std::optional<Grant> OwedGrants::Find(const std::string& id) {
    for (Grant& g : Load())
        if (g.id == id) return std::move(g);
    return std::nullopt;
}

std::vector<Grant> OwedGrants::All() { return Load(); }

std::optional<Grant> OwedGrants::Pay(const std::string& id, bool updateLabels) {
    auto owed = Load();
    auto it = std::find_if(owed.begin(), owed.end(), [&](const Grant& g) { return g.id == id; });
    if (it == owed.end()) return std::nullopt;
    // A copy, because the erase below ends the life of what `it` points at, while the log and the
    // return value still need the grant.
    Grant g = *it;
    {
        // The payment and the strike-off reach the disk in one save.
        CPlayerPrefs::HeldSaves held;
        if (g.coins != 0) CurrencyController::CreditBalance(g.coins, g.from, g.valueType, "", updateLabels);
        for (auto& [type, n] : g.items) CurrencyController::SetItems(type, n, g.from, g.valueType);
        owed.erase(it);
        Store(owed);
        auto paid = RecentlyPaid();
        paid.push_back(g.id);
        // Drops from the front, where the oldest ids are: with 65 ids and a limit of 64, the first
        // one goes.
        if (paid.size() > KEEP_PAID) paid.erase(paid.begin(), paid.end() - KEEP_PAID);
        CPlayerPrefs::SetString(PREF_PAID, nlohmann::json(paid).dump());
    }
    // Comes after the block, once `held` is gone, so that this call writes the credit, the
    // shortened ledger and the paid id together.
    const bool saved = CPlayerPrefs::Save();
    eng::Log::Info("[Grants] paid " + Describe(g) + (saved ? "" : " (kept in memory: the save failed)"));
    return g;
}

void OwedGrants::Forget(const std::string& id) {
    auto owed = Load();
    auto it = std::find_if(owed.begin(), owed.end(), [&](const Grant& g) { return g.id == id; });
    if (it == owed.end()) return;
    owed.erase(it);
    Store(owed);
}

int OwedGrants::PayAll() {
    auto owed = Load();
    if (owed.empty()) return 0;
    eng::Log::Info("[Grants] an earlier run left " + std::to_string(owed.size()) + " grant" +
                   (owed.size() == 1 ? "" : "s") + " owed; paying now");
    int n = 0;
    // Pay loads and rewrites the ledger itself on each turn; the loop walks its own copy, which
    // the strike-offs do not disturb.
    for (const Grant& g : owed) n += Pay(g.id, /*updateLabels*/ true) ? 1 : 0;
    return n;
}
