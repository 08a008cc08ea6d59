// The squirrel: a figure that sits on one hidden cell of some main levels and jumps to another
// hidden cell after every played word until its cell is revealed; revealing it breaks it and
// sends a coin to every empty hidden cell. `Squirrel` is the figure's component (the butterfly-key
// event reuses it for its key); `BoardSquirrel` holds the board's squirrel operations.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace eng {
class Animator;
class Image;
class Text;
}  // namespace eng
class Cell;
class WordRegion;

class Squirrel : public eng::Component {
public:
    eng::Handle<eng::Animator> animator;
    float jumpClip = 0.5f;   // length of the jump clip, seconds
    float breakClip = 0.5f;  // length of the break clip, seconds
    eng::Handle<eng::Image> imgKeyLight, imgKeyDark;
    eng::Handle<eng::Text> textCountDown;

    void SetAnimJump(float time, std::function<void()> callBack = nullptr);
    void SetAnimBreak(float time, std::function<void()> callBack);
    void SetAnimFly(eng::Node* targetMove, float time, std::function<void()> callBack, bool isBTF);
    void SetImg(const std::string& dark, const std::string& light);
    std::string TypeName() const override { return "Squirrel"; }

private:
    void SetSpeed(float speed);
};

namespace BoardSquirrel {
inline constexpr const char* SQUIRREL_TEMPLATE = "Board/Squirrel";
inline constexpr const char* GOLD_TO_CELL_TEMPLATE = "Board/GoldToCellFly";
inline constexpr float JUMP_SPEED = 20.f;  // world units a second

// Places the squirrel on a random empty cell (when there is one), saves, shows the first-time
// guide and reports the board ready.
void BuildSquirrel(WordRegion& board);
// After a played word: the squirrel jumps to a cell off its own words when it can.
void CheckMoveSquirrel(WordRegion& board);
void MoveSquirrel(WordRegion& board, Cell* startCell, Cell* endCell);
// Level cells not shown and of type NONE.
std::vector<Cell*> FindCellEmpty(const WordRegion& board);
// Jump candidates: cells free of items and of the rewarded letter, other than `ignoreCell`.
std::vector<Cell*> FindCellEmpty(const WordRegion& board, Cell* ignoreCell);
// Jump candidates once per answer line outside `idWord` (a crossing cell may come twice).
std::vector<Cell*> FindCellEmptyNotContainWord(const WordRegion& board, const std::vector<int>& idWord);
std::vector<Cell*> RadomCellEmpty(int numCell, const std::vector<Cell*>& cellEmpty);
// Row and column of a level cell from the grid keys (zeros for what does not parse).
std::array<int, 2> FindIndexCell(const WordRegion& board, Cell* cell);
// The control point of a jump between two cells (see MoveSquirrel); `mirrored` tells whether
// the figure faces the other way.
eng::Vec3 JumpControlPoint(eng::Vec3 a, eng::Vec3 b, std::array<int, 2> from, std::array<int, 2> to, bool* mirrored);
void SquirrelBreak(WordRegion& board, Cell* cell);
void GoldToCellFlyDone(WordRegion& board);
}  // namespace BoardSquirrel
