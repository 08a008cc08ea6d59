/*
 * Pins down the board's geometry and timing. The first tests call the static sizing functions with
 * plain numbers and need no engine; the others load levels and read positions, scales and the
 * ready count as time is stepped. Those that look at the pop-in call Load directly, because
 * LoadAndWait would already have run past it. The reload tests cover the cell pool and animations
 * still running from the level before.
 */
#include <cmath>

#include "BoardFixture.h"
#include "engine/tween/Tweens.h"
#include "foundation/ResolutionFixed3D.h"
#include "puzzle/LevelPacks.h"

TEST(BoardSize, CellScaleFollowsTheTighterSideAndIsClamped) {
    struct Case {
        eng::Vec2 board;
        int rows, cols;
        float scale;
    } cases[] = {
        {{620, 408}, 1, 1, 1.f},
        {{620, 408}, 20, 20, (408.f - 95) / 20 / 110},
        {{620, 408}, 3, 10, (620.f - 45) / 10 / 110},
        {{620, 408}, 200, 200, 0.1f},
    };
    for (auto& c : cases) EXPECT_NEAR(WordRegion::ScaleFor(c.board, c.rows, c.cols), c.scale, 1e-4f) << c.rows << "x" << c.cols;
}

TEST(BoardSize, HideTimeSnapsAtBothEnds) {
    struct Case {
        int cells;
        float seconds;
    } cases[] = {{5, 0.8f}, {16, 0.8f}, {17, 0.51f}, {33, 0.99f}, {34, 1.3f}, {200, 1.3f}};
    for (auto& c : cases) EXPECT_NEAR(WordRegion::HideTime(c.cells), c.seconds, 1e-4f) << c.cells;
}

TEST(BoardSize, RectangleByScreenClass) {
    using R = ResolutionFixed3D::Ratio;
    struct Case {
        R ratio;
        int w, h;
        eng::Vec2 size, pos;
    } cases[] = {
        {R::RatioOthers, 720, 1600, {620, 529}, {0, 279}},   {R::RatioOthers, 1080, 2400, {620, 529}, {0, 279}},
        {R::RatioOthers, 720, 1520, {620, 504}, {0, 267}},   {R::RatioOthers, 720, 1650, {620, 552}, {0, 290}},
        {R::RatioOthers, 720, 1280, {620, 467.8f}, {0, 249.3f}}, {R::RatioIphoneX, 1125, 2436, {620, 503}, {0, 267}},
        {R::Ratio916, 720, 1600, {620, 408}, {0, 266}},
    };
    for (auto& c : cases) {
        eng::Vec2 pos;
        EXPECT_EQ(WordRegion::BoardSizeFor(int(c.ratio), c.w, c.h, &pos), c.size) << c.w << "x" << c.h;
        EXPECT_EQ(pos, c.pos);
    }
}

TEST_F(BoardTest, FirstShippedLevelLaysOutCentredRoundedCells) {
    LevelPacks::Register();
    auto level = GameLevel::Load("English/World_0/SubWorld_0/Level_0");
    ASSERT_TRUE(level);
    board->Load(*level, false, false);
    ASSERT_EQ(board->CellCount(), 5);
    EXPECT_EQ(board->numRow, 3);
    EXPECT_EQ(board->numCol, 3);
    EXPECT_FLOAT_EQ(board->scaleCell, 1.f);
    EXPECT_EQ(board->indexArrayCell, (std::vector<std::string>{"0,0", "1,0", "1,1", "1,2", "2,0"}));
    std::string letters;
    for (Cell* c : board->LevelCells()) letters += c->letter;
    EXPECT_EQ(letters, "CACTT");
    // Row 0 at the top, the grid centred: step = 110 + 5.
    Cell* first = board->LevelCells()[0];
    EXPECT_EQ(first->node()->anchoredPosition, (eng::Vec2{-115, 115}));
    // Cell 3 is row 1, column 2: one step of 115 right of the centre column and on the centre row.
    EXPECT_EQ(board->LevelCells()[3]->node()->anchoredPosition, (eng::Vec2{115, 0}));
    EXPECT_EQ(first->indexLineWord, (std::vector<int>{1}));
    EXPECT_EQ(board->LevelCells()[1]->indexLineWord, (std::vector<int>{0, 1}));
    EXPECT_EQ(first->node()->localScale.x, 0.f) << "invisible until the pop-in";

    Seconds(0.79f);
    EXPECT_EQ(ready, 0) << "ready only when the pop-in has ended (0.8 s for 5 cells)";
    Seconds(0.1f);
    EXPECT_EQ(ready, 1);
    EXPECT_NEAR(first->node()->localScale.x, 1.f, 1e-3f);
    Seconds(2);
    EXPECT_EQ(ready, 1) << "reported once";
}

TEST_F(BoardTest, ReloadReusesThePoolAndParksSpareCells) {
    GameLevel big{false, "abcde", "abcde|aa", {"A01|B0|C0|D0|E0", "A1|-|-|-|-"}};
    LoadAndWait(big);
    ASSERT_EQ(board->CellCount(), 6);
    // Plain pointers are kept to compare identity: the second load must hand out the same cell
    // objects in the same order.
    std::vector<Cell*> before;
    for (auto& h : board->listCell) before.push_back(h.get());
    LoadAndWait(CatAct());
    EXPECT_EQ(board->CellCount(), 5);
    ASSERT_EQ(board->listCell.size(), 6u) << "no new cell made";
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(board->listCell[i].get(), before[i]) << "reused from the front";
    EXPECT_FALSE(board->listCell[5]->node()->activeSelf());
    EXPECT_EQ(board->LevelCells()[4]->letter, "T");
    EXPECT_EQ(board->LevelCells()[4]->indexLineWord, (std::vector<int>{1}));
    EXPECT_EQ(ready, 2);
}

TEST_F(BoardTest, ShowTimeIsClampedBetweenPointEightAndOnePointThree) {
    // 50 cells: 1.5 s lowered to 1.3 s; the longest line has 10 cells.
    GameLevel wide;
    for (int r = 0; r < 5; ++r) {
        std::string row;
        for (int c = 0; c < 10; ++c) row += std::string(c ? "|" : "") + "A" + std::to_string(r);
        wide.dataGrid.push_back(row);
    }
    wide.answers = "aaaaaaaaaa|aaaaaaaaaa|aaaaaaaaaa|aaaaaaaaaa|aaaaaaaaaa";
    board->Load(wide, false, false);
    ASSERT_EQ(board->CellCount(), 50);
    // The two checks, at 1.25 s and 1.35 s, lie on either side of the 1.3 s limit.
    Seconds(1.25f);
    EXPECT_EQ(ready, 0);
    Seconds(0.1f);
    EXPECT_EQ(ready, 1);
}

TEST_F(BoardTest, BrokenGridGivesNoCellsButStillReportsReady) {
    // The second row has one column and the first has two, so the whole grid is refused. Ready is
    // reported inside Load, with no time stepped, so whoever waits for the board is not left
    // hanging.
    board->Load(GameLevel{false, "ab", "ab", {"A0|B0", "A0"}}, false, false);
    EXPECT_EQ(board->CellCount(), 0);
    EXPECT_EQ(ready, 1);
}

TEST_F(BoardTest, ANewLevelRightAfterTheHideStillPopsEveryCellIn) {
    LoadAndWait(CatAct());
    // A hide of 1.3 s is cut short after 0.2 s by the next load. If its tweens lived on, they
    // would shrink the new level's cells, which are the same pooled objects.
    board->ScaleAll(false, 1.3f, nullptr);
    Seconds(0.2f);
    LoadAndWait(CatAct());
    Seconds(1);
    for (Cell* c : board->LevelCells()) EXPECT_NEAR(c->node()->localScale.x, board->scaleCell, 1e-3f);
}
