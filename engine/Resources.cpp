/*
 * Turns a resource path into bytes or a file on disk. Load adds log lines around TryLoad, which
 * asks the matching providers first and then tries FindFile with each extension. FindFile walks
 * the folders in Roots(), a list worked out on first use and kept from then on. The provider map
 * and the root list are shared without a lock.
 */
#include "engine/Resources.h"

#include <algorithm>
#include <cstdlib>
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
    // A std::string can carry a NUL, but system calls stop at it, so the path opened would differ
    // from the path checked.
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos) return false;
    // Whole components are compared: "a/../b" is refused, "a..b" passes.
    for (const auto& part : std::filesystem::path(path))
        if (part == "..") return false;
    return true;
}
}  // namespace

std::vector<std::filesystem::path> DataFoldersFor(const std::filesystem::path& executable, const char* setting) {
    namespace fs = std::filesystem;
    std::vector<fs::path> out;
    std::error_code ec;
    fs::path dir = executable.parent_path();
    // For /opt/game/bin/app this tries /opt/game/bin, /opt/game, /opt and /, stopping at the first
    // folder with the marker. An empty executable path skips the walk.
    for (int up = 0; up < 4 && !dir.empty() && out.empty(); ++up) {
        for (const fs::path& candidate : {dir / "share" / "wordvesko", dir / "assets"})
            if (fs::is_regular_file(candidate / DATA_MARKER, ec)) {
                out.push_back(candidate);
                break;
            }
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    if (setting && *setting) {
        fs::path extra = setting;
        if (fs::is_directory(extra, ec)) out.push_back(extra);
        else Log::Warning("[Resources] WV_DATA_DIR is not a folder: " + extra.string());
    }
    return out;
}

std::vector<std::filesystem::path> DataFolders() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link cannot be read, the empty path leaves WV_DATA_DIR as the one source.
    auto out = DataFoldersFor(ec ? std::filesystem::path() : exe, std::getenv("WV_DATA_DIR"));
    if (out.empty())
        Log::Error("[Resources] no game data next to " + exe.string() +
                   " (share/wordvesko or assets) and no WV_DATA_DIR; nothing can be loaded");
    return out;
}

std::vector<std::filesystem::path>& Roots() {
    static std::vector<std::filesystem::path> roots = DataFolders();
    return roots;
}

// Registering a prefix again replaces its earlier provider.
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
    // These point into the map's own nodes, so a provider must not call ClearProviders while it
    // answers.
    std::vector<const std::pair<const std::string, Provider>*> matches;
    for (auto& entry : Providers())
        if (path.compare(0, entry.first.size(), entry.first) == 0) matches.push_back(&entry);
    std::stable_sort(matches.begin(), matches.end(),
                     [](auto* a, auto* b) { return a->first.size() > b->first.size(); });
    for (auto* m : matches)
        if (m->second)
            if (auto r = m->second(path)) return r;
    // Each extension goes through the whole root list before the next: "a" in the second root wins
    // over "a.txt" in the first.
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
