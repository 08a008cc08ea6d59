#include "engine/Resources.h"

#include <algorithm>
#include <map>

#include "engine/Files.h"
#include "engine/Log.h"

namespace eng::Resources {
namespace {
std::map<std::string, Provider>& Providers() {
    static std::map<std::string, Provider> p;
    return p;
}

// Resource paths come from level data and remote configuration: they must never leave the roots.
bool IsSafe(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos) return false;
    for (const auto& part : std::filesystem::path(path))
        if (part == "..") return false;
    return true;
}
}  // namespace

std::vector<std::filesystem::path>& Roots() {
    static std::vector<std::filesystem::path> roots{WV_ASSETS_SRC, WV_ASSETS_GEN};
    return roots;
}

void RegisterProvider(const std::string& prefix, Provider provider) { Providers()[prefix] = std::move(provider); }
void ClearProviders() { Providers().clear(); }

std::optional<std::filesystem::path> FindFile(const std::string& path) {
    if (!IsSafe(path)) return std::nullopt;
    std::error_code ec;
    for (auto& root : Roots()) {
        auto p = root / path;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

std::optional<std::string> TryLoad(const std::string& path) {
    if (!IsSafe(path)) return std::nullopt;
    std::vector<const std::pair<const std::string, Provider>*> matches;
    for (auto& entry : Providers())
        if (path.compare(0, entry.first.size(), entry.first) == 0) matches.push_back(&entry);
    std::stable_sort(matches.begin(), matches.end(),
                     [](auto* a, auto* b) { return a->first.size() > b->first.size(); });
    for (auto* m : matches)
        if (m->second)
            if (auto r = m->second(path)) return r;
    for (const char* ext : {"", ".txt", ".json", ".bytes"})
        if (auto f = FindFile(path + ext)) return Files::ReadFile(*f);
    return std::nullopt;
}

std::optional<std::string> Load(const std::string& path) {
    if (!IsSafe(path)) {
        Log::Warning("[Resources] refused resource path: " + path);
        return std::nullopt;
    }
    auto r = TryLoad(path);
    if (!r) Log::Warning("[Resources] missing resource: " + path);
    return r;
}

}  // namespace eng::Resources
