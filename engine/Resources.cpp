#include "engine/Resources.h"

#include <map>

#include "engine/Files.h"
#include "engine/Log.h"

namespace eng::Resources {
namespace {
std::map<std::string, Provider>& Providers() {
    static std::map<std::string, Provider> p;
    return p;
}
}  // namespace

std::vector<std::filesystem::path>& Roots() {
    static std::vector<std::filesystem::path> roots{WV_ASSETS_SRC, WV_ASSETS_GEN};
    return roots;
}

void RegisterProvider(const std::string& prefix, Provider provider) { Providers()[prefix] = std::move(provider); }
void ClearProviders() { Providers().clear(); }

std::optional<std::filesystem::path> FindFile(const std::string& path) {
    if (path.find("..") != std::string::npos) return std::nullopt;  // resource paths never leave the roots
    std::error_code ec;
    for (auto& root : Roots()) {
        auto p = root / path;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

std::optional<std::string> TryLoad(const std::string& path) {
    for (auto& [prefix, provider] : Providers())
        if (path.compare(0, prefix.size(), prefix) == 0)
            if (auto r = provider(path)) return r;
    for (const char* ext : {"", ".txt", ".json", ".bytes"})
        if (auto f = FindFile(path + ext)) return Files::ReadFile(*f);
    return std::nullopt;
}

std::optional<std::string> Load(const std::string& path) {
    auto r = TryLoad(path);
    if (!r) Log::Warning("[Resources] missing resource: " + path);
    return r;
}

}  // namespace eng::Resources
