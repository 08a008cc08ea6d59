// In-memory store; the SQLite file behind it comes with the storage work.
#include "engine/PrefStore.h"

#include <map>
#include <variant>

namespace eng {

struct PrefStore::Impl {
    using Value = std::variant<int, float, std::string>;
    static std::map<std::string, Value>& Data() {
        static std::map<std::string, Value> d;
        return d;
    }
};

PrefStore& PrefStore::Instance() {
    static PrefStore store;
    return store;
}
void PrefStore::Open(const std::filesystem::path&) {}
void PrefStore::ResetForTests() { Impl::Data().clear(); }
void PrefStore::SetInt(const std::string& k, int v) { Impl::Data()[k] = v; }
void PrefStore::SetFloat(const std::string& k, float v) { Impl::Data()[k] = v; }
void PrefStore::SetString(const std::string& k, const std::string& v) { Impl::Data()[k] = v; }
int PrefStore::GetInt(const std::string& k, int def) const {
    auto it = Impl::Data().find(k);
    if (it == Impl::Data().end()) return def;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return def;
}
float PrefStore::GetFloat(const std::string& k, float def) const {
    auto it = Impl::Data().find(k);
    if (it == Impl::Data().end()) return def;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return def;
}
std::string PrefStore::GetString(const std::string& k, const std::string& def) const {
    auto it = Impl::Data().find(k);
    if (it == Impl::Data().end()) return def;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return "";
}
bool PrefStore::HasKey(const std::string& k) const { return Impl::Data().count(k) > 0; }
PrefStore::Type PrefStore::TypeOf(const std::string& k) const {
    auto it = Impl::Data().find(k);
    if (it == Impl::Data().end()) return Type::None;
    return Type(it->second.index() + 1);
}
void PrefStore::DeleteKey(const std::string& k) { Impl::Data().erase(k); }
void PrefStore::DeleteAll() { Impl::Data().clear(); }
std::vector<std::string> PrefStore::Keys() const {
    std::vector<std::string> keys;
    for (auto& [k, v] : Impl::Data()) keys.push_back(k);
    return keys;
}
void PrefStore::Save() {}

}  // namespace eng
