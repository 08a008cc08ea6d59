// The bees: on a fresh level up to three owned bees fly over the longest words; each reveals the
// first letter of its word and marks the other plain hidden letters as bee cells (one coin each
// when revealed). The board calls BuildBee from its ready step; the bee dialogs call it again on
// the same board.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"

class Cell;
class WordRegion;

namespace BoardBee {
inline constexpr const char* BEE_TEMPLATE = "Board/Bee";
inline constexpr int MAX_BEES = 3;
inline constexpr float BEE_SPEED = 10.f;  // world units a second

// Where the bees leave the board (at least three); set by the scene. Missing points fall back
// to the board's top edge.
inline std::vector<eng::Handle<eng::Node>> posBeeEnd;
// The open bee reward dialog's start point for the bees, when that dialog is showing.
inline std::function<eng::Node*()> rewardDialogBeePoint;

void BuildBee(WordRegion& board, bool fromDialog, bool fromRewardbeeDialog);
// The answer lines the bees take, longest first (lines with a cocoon left out while some line has
// none), at most `numBee`.
std::vector<int> ChooseLines(const std::vector<std::string>& answers, const std::vector<int>& cocoonLines, int numBee);
eng::Routine MoveBees(eng::Handle<WordRegion> board, std::vector<int> lines, int numBee, bool fromDialog,
                      bool fromRewardbeeDialog);
eng::Routine MoveBee(eng::Handle<WordRegion> board, eng::Handle<eng::Node> bee, eng::Vec3 start, eng::Vec3 end,
                     int line, std::function<void()> landed);
}  // namespace BoardBee
