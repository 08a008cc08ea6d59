// The VIP track's level assets: the shipped "VipPuzzle/World_w/SubWorld_s/Level_l" packs, made by
// the level generator (tools/levelgen) with wheels of tiles, some holding several letters.
#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "foundation/MyLog.h"
#include "modes/MainVipPuzzleController.h"
#include "puzzle/LevelGrid.h"

std::optional<GameLevel> MainVipPuzzleController::LoadLevel(int w, int s, int l) {
    if (w < 0 || s < 0 || s >= 15 || l < 0 || l >= 10) return std::nullopt;
    std::string path = LevelPath(w, s, l);
    auto text = eng::Resources::TryLoad(path);
    if (!text) return std::nullopt;
    auto level = GameLevel::FromJson(*text);
    if (!level) {
        MyLog::LogError("[VipPlay] broken VIP level asset " + path);
        return level;
    }
    if (std::string problem = LevelGrid::Unplayable(*level); !problem.empty()) {
        eng::Log::Error("[VipPlay] refusing VIP level asset " + path + ": " + problem);
        return std::nullopt;
    }
    return level;
}
