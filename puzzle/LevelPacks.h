// Serves the level assets "English/World_w/SubWorld_s/Level_l", "VipPuzzle/World_w/SubWorld_s/Level_l"
// and "DailyPuzzle/World_0/SubWorld_0/Level_n" from packed files: one level JSON per line,
// levels/English/World_<w>.jsonl and levels/VipPuzzle/World_<w>.jsonl (150 levels of a world,
// sub-world × 10 + level) and levels/DailyPuzzle/Levels_<k>.jsonl (daily numbers k × 150 to
// k × 150 + 149).
#pragma once
#include <optional>
#include <string>

namespace LevelPacks {

inline constexpr int LEVELS_PER_PACK = 150;

// Registers the resource providers with the engine (idempotent).
void Register();

// The level JSON for a level path, or std::nullopt (malformed path, no pack, no such line).
std::optional<std::string> Find(const std::string& path);

// Pack file (resource path under the asset roots) and line for a path; false when malformed.
bool Locate(const std::string& path, std::string& packFile, int& line);

// Drops the loaded packs (tests that change the asset roots).
void ClearCache();

}  // namespace LevelPacks
