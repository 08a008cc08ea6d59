// The VIP track's level assets. A shipped "VipPuzzle/..." asset wins; until the track has packs
// of its own, each VIP address is made from a main-track level further up the ladder, its wheel
// turned into VIP tiles: single letters, and one two-letter tile where the answers allow it.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "foundation/MyLog.h"
#include "modes/MainVipPuzzleController.h"
#include "puzzle/LevelGrid.h"

namespace {

// VIP level v plays main level v + kMainOffset (world 10 on: five- to seven-letter wheels).
constexpr int kMainOffset = 1500;

int Count(const std::string& s, const std::string& part) {
    int n = 0;
    for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + part.size())) ++n;
    return n;
}

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

namespace VipLevels {

// The tiles of a main-track wheel: its letters, with the pair x y joined into one tile when x and
// y each stand once on the wheel, every answer that uses one uses both as "xy", and at least one
// answer does (the most used such pair wins). Words of fewer than 4 letters stay single letters.
std::string TilesFromMainWord(const std::string& word, const std::string& answers) {
    std::string w = Lower(word);
    std::vector<std::string> list = LevelGrid::SplitAnswers(Lower(answers));
    std::vector<std::string> tiles;
    for (char c : w) tiles.emplace_back(1, c);
    int best = 0;
    size_t bi = 0, bj = 0;
    if (w.size() >= 4) {
        for (size_t i = 0; i < w.size(); ++i)
            for (size_t j = 0; j < w.size(); ++j) {
                if (i == j || std::count(w.begin(), w.end(), w[i]) != 1 || std::count(w.begin(), w.end(), w[j]) != 1) continue;
                std::string pair{w[i], w[j]};
                int uses = 0;
                bool fits = true;
                for (auto& a : list) {
                    int p = Count(a, pair);
                    if (Count(a, std::string(1, w[i])) != p || Count(a, std::string(1, w[j])) != p) {
                        fits = false;
                        break;
                    }
                    uses += p > 0;
                }
                if (fits && uses > best) {
                    best = uses;
                    bi = i;
                    bj = j;
                }
            }
    }
    if (best > 0) {
        size_t at = std::min(bi, bj);
        tiles[at] = std::string{w[bi], w[bj]};
        tiles.erase(tiles.begin() + std::ptrdiff_t(std::max(bi, bj)));
    }
    std::string out;
    for (size_t k = 0; k < tiles.size(); ++k) out += (k ? "|" : "") + tiles[k];
    return out;
}

}  // namespace VipLevels

std::optional<GameLevel> MainVipPuzzleController::LoadLevel(int w, int s, int l) {
    if (w < 0 || s < 0 || s >= 15 || l < 0 || l >= 10) return std::nullopt;
    std::string path = LevelPath(w, s, l);
    if (auto text = eng::Resources::TryLoad(path)) {
        if (auto level = GameLevel::FromJson(*text)) return level;
        MyLog::LogError("[VipPlay] broken VIP level asset " + path + ", using the main-track stand-in");
    }
    int main = w * 150 + s * 10 + l + kMainOffset;
    std::string mainPath = "English/World_" + std::to_string(main / 150) + "/SubWorld_" + std::to_string(main % 150 / 10) +
                           "/Level_" + std::to_string(main % 10);
    auto level = GameLevel::Load(mainPath);
    if (!level) return std::nullopt;
    level->word = VipLevels::TilesFromMainWord(level->word, level->answers);
    return level;
}
