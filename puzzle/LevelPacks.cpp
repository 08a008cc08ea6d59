/*
 * Turns a level path into one line of a packed text file and returns that line as the level's
 * JSON. Locate only parses the path into a pack file and a line index, Pack loads that file and
 * caches its lines, and Find joins the two as the provider Register installs for the three path
 * prefixes. One mutex guards the cache, and packs are shared pointers, so lines in use outlive a
 * ClearCache.
 */
#include "puzzle/LevelPacks.h"

#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace LevelPacks {
namespace {

std::mutex g_mutex;
// Pack file -> its lines; nullptr remembers a missing pack so it is looked for once.
std::map<std::string, std::shared_ptr<const std::vector<std::string>>> g_packs;

// Reads "<prefix><decimal>" at the front of `s`; decimals have no leading zeros.
bool ReadNumber(std::string_view& s, std::string_view prefix, int& value) {
    // A false return may leave `s` already without its prefix, so callers must give up at the
    // first failure, as Locate does.
    if (s.substr(0, prefix.size()) != prefix) return false;
    s.remove_prefix(prefix.size());
    size_t n = 0;
    while (n < s.size() && s[n] >= '0' && s[n] <= '9') ++n;
    // Six digits at most keep `value` from overflowing, and refusing leading zeros leaves one
    // spelling per number: "7" passes, "07" fails.
    if (n == 0 || n > 6 || (n > 1 && s[0] == '0')) return false;
    value = 0;
    for (size_t i = 0; i < n; ++i) value = value * 10 + (s[i] - '0');
    s.remove_prefix(n);
    return true;
}

std::shared_ptr<const std::vector<std::string>> Pack(const std::string& packFile) {
    std::lock_guard lock(g_mutex);
    if (auto it = g_packs.find(packFile); it != g_packs.end()) return it->second;
    std::shared_ptr<const std::vector<std::string>> pack;
    if (auto file = eng::Resources::FindFile(packFile)) {
        if (auto text = eng::Files::ReadFile(*file)) {
            auto lines = std::make_shared<std::vector<std::string>>();
            size_t start = 0;
            while (start < text->size()) {
                auto end = text->find('\n', start);
                // A last line without a newline still counts, while a newline at the very end adds
                // no empty line after it.
                if (end == std::string::npos) end = text->size();
                lines->push_back(text->substr(start, end - start));
                start = end + 1;
            }
            pack = std::move(lines);
        }
    }
    if (!pack) eng::Log::Warning("[LevelPacks] missing level pack: " + packFile);
    g_packs[packFile] = pack;
    return pack;
}

}  // namespace

bool Locate(const std::string& path, std::string& packFile, int& line) {
    std::string_view s = path;
    int w = 0, sw = 0, l = 0;
    // The main and VIP tracks: a pack per world.
    for (std::string_view track : {"English/", "VipPuzzle/"}) {
        if (s.substr(0, track.size()) != track) continue;
        s.remove_prefix(track.size());
        if (!ReadNumber(s, "World_", w) || !ReadNumber(s, "/SubWorld_", sw) || !ReadNumber(s, "/Level_", l) ||
            !s.empty() || sw >= 15 || l >= 10)
            return false;
        packFile = "levels/" + std::string(track) + "World_" + std::to_string(w) + ".jsonl";
        line = sw * 10 + l;
        return true;
    }
    if (s.substr(0, 12) == "DailyPuzzle/") {
        s.remove_prefix(12);
        if (!ReadNumber(s, "World_", w) || !ReadNumber(s, "/SubWorld_", sw) || !ReadNumber(s, "/Level_", l) ||
            !s.empty() || w != 0 || sw != 0)
            return false;
        packFile = "levels/DailyPuzzle/Levels_" + std::to_string(l / LEVELS_PER_PACK) + ".jsonl";
        line = l % LEVELS_PER_PACK;
        return true;
    }
    return false;
}

std::optional<std::string> Find(const std::string& path) {
    std::string packFile;
    int line = 0;
    if (!Locate(path, packFile, line)) return std::nullopt;
    auto pack = Pack(packFile);
    // An empty line counts as a level that does not exist.
    if (!pack || line >= int(pack->size()) || (*pack)[line].empty()) return std::nullopt;
    return (*pack)[line];
}

void Register() {
    eng::Resources::RegisterProvider("English/", Find);
    eng::Resources::RegisterProvider("DailyPuzzle/", Find);
    eng::Resources::RegisterProvider("VipPuzzle/", Find);
}

void ClearCache() {
    std::lock_guard lock(g_mutex);
    g_packs.clear();
}

}  // namespace LevelPacks
