// The squirrel (placement, jump candidates and arc, jump after a miss, break and coins) and the
// bees (which lines they take, what they reveal and spend, the ready report).
#include <set>

#include "common/TestWorld.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CurrencyController.h"
#include "foundation/Prefs.h"
#include "level/Bee.h"
#include "level/LevelFigures.h"
#include "level/Squirrel.h"
#include "tests/lvlboost/BoosterFixture.h"

// Adds LevelFigures to the main controller's node with a few bare nodes for its views. The bee
// button and the guide start inactive, so finding one active later proves that the figures code
// switched it on.
class FiguresTest : public BoosterTest {
protected:
    void SetUp() override {
        BoosterTest::SetUp();
        figures = main->node()->AddComponent<LevelFigures>();
        figures->beeButton = eng::Node::Create("BeeButton", canvasNode)->handle();
        figures->beeButton->SetActive(false);
        figures->objGuildeSquirrel = eng::Node::Create("GuideSquirrel", canvasNode)->handle();
        figures->objGuildeSquirrel->SetActive(false);
        // The bees leave just above the board.
        BoardBee::posBeeEnd.clear();
        // Three end points at x -100, 0 and 100, all at height 300.
        for (int i = 0; i < 3; ++i) {
            eng::Node* p = eng::Node::Create("BeeEnd", canvasNode);
            p->anchoredPosition = {float(-100 + 100 * i), 300};
            BoardBee::posBeeEnd.push_back(p->handle());
        }
        Frames(1);
    }
    void TearDown() override {
        // The list is static and outlives the fixture, so the handles are dropped before the base
        // class tears the scene down.
        BoardBee::posBeeEnd.clear();
        BoosterTest::TearDown();
    }
    Cell* SquirrelCell() const { return board->_squirrelCell.get(); }
    LevelFigures* figures = nullptr;
};

// Worked numbers: in one column the upper row is at y 60 and |dy| is 60, so the control point is
// at 60 + 10 = 70 in both directions. Across columns the midpoint is (30, 0) and a sixth of the
// distance 60 lifts it to (30, 10).
TEST(SquirrelJump, ArcBendsTowardTheSideOfTheTargetColumn) {
    struct Case {
        // Grid positions are {row, column}; row 0 is the top one, which is why it has the larger
        // y.
        std::array<int, 2> from, to;
        eng::Vec3 a, b;
        eng::Vec3 control;
        bool mirrored;
    };
    // Same column: through (A.x, the upper row's y + |dy| / 6). Other columns: the midpoint moved
    // by a sixth of the distance, the figure mirrored when it jumps to the right.
    const Case cases[] = {
        {{0, 1}, {3, 1}, {0, 60, 0}, {0, 0, 0}, {0, 70, 0}, false},
        {{3, 1}, {0, 1}, {0, 0, 0}, {0, 60, 0}, {0, 70, 0}, false},
        {{0, 0}, {0, 2}, {0, 0, 0}, {60, 0, 0}, {30, 10, 0}, true},
        {{0, 2}, {0, 0}, {60, 0, 0}, {0, 0, 0}, {30, 10, 0}, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so the test fails if the function leaves
        // the output unwritten.
        bool mirrored = !c.mirrored;
        eng::Vec3 p = BoardSquirrel::JumpControlPoint(c.a, c.b, c.from, c.to, &mirrored);
        EXPECT_NEAR(p.x, c.control.x, 1e-4);
        EXPECT_NEAR(p.y, c.control.y, 1e-4);
        EXPECT_EQ(mirrored, c.mirrored);
    }
}

TEST_F(FiguresTest, JumpCandidatesSkipItemsAndTheRewardedLetterAndCountCrossingsTwice) {
    AtLevel(60);
    LoadAndWait(CatAct());
    auto cells = board->LevelCells();  // C A T (line 0), C T (line 1); A is on both lines
    ASSERT_EQ(cells.size(), 5u);
    // Turns cell pointers into their indices in LevelCells, so that lists compare as plain
    // numbers. A cell that is not on the board would come out as 5, one past the end.
    auto names = [&](const std::vector<Cell*>& list) {
        std::vector<int> idx;
        for (Cell* c : list) idx.push_back(int(std::find(cells.begin(), cells.end(), c) - cells.begin()));
        return idx;
    };
    EXPECT_EQ(names(BoardSquirrel::FindCellEmptyNotContainWord(*board, {})), (std::vector<int>{0, 1, 1, 2, 3, 4}));
    EXPECT_EQ(names(BoardSquirrel::FindCellEmptyNotContainWord(*board, {1})), (std::vector<int>{0, 1, 2}));
    cells[2]->IsHasReward5s(true);
    cells[0]->InitState(TypeCell::STAR);
    cells[4]->ShowAnswer(false);
    // The reward mark removes cell 2, the star cell 0 and the shown letter cell 4. What remains is
    // A, once for each of its lines, and cell 3.
    EXPECT_EQ(names(BoardSquirrel::FindCellEmptyNotContainWord(*board, {})), (std::vector<int>{1, 1, 3}));
    // The cell passed in is the one to leave, so A is no candidate for itself even though it is
    // still empty.
    EXPECT_EQ(names(BoardSquirrel::FindCellEmpty(*board, cells[1])), (std::vector<int>{3}));

    // A broken grid key reads as row 0, column 0.
    board->indexArrayCell[3] = "x,2";
    EXPECT_EQ(BoardSquirrel::FindIndexCell(*board, cells[3]), (std::array<int, 2>{0, 0}));
    // Blanks around the key are accepted. In the broken key above, the good column 2 is given up
    // together with the unreadable row.
    board->indexArrayCell[3] = " 1,1 ";
    EXPECT_EQ(BoardSquirrel::FindIndexCell(*board, cells[3]), (std::array<int, 2>{1, 1}));
}

TEST_F(FiguresTest, SquirrelIsPlacedOnAFreshLevelAndGuidedOnlyTheFirstTime) {
    AtLevel(60);
    // The two flags choose the figure: squirrel tests pass false, true and bee tests pass true,
    // false.
    board->Load(CatAct(), false, true);
    Seconds(1.5f);
    EXPECT_EQ(ready, 1);
    ASSERT_NE(SquirrelCell(), nullptr);
    EXPECT_EQ(SquirrelCell()->GetTypeCell(), TypeCell::SQUIRREL);
    EXPECT_TRUE(board->_squirrel);
    EXPECT_TRUE(main->IsShowGuideSquirrel);
    EXPECT_TRUE(Prefs::isFirstShowButterfly());
    // The saved progress has one digit per cell, and 3 marks the squirrel's. The digit has to
    // disappear when the figure breaks, which a later test checks.
    EXPECT_NE(CUtils::GetDataLevelProgress().find('3'), std::string::npos);
    Seconds(0.6f);
    EXPECT_TRUE(figures->objGuildeSquirrel->activeSelf());

    // The flag is lowered by hand because it would otherwise still be up from the first load. The
    // saved game is reset so that the second load is again a fresh level and a squirrel is placed.
    main->IsShowGuideSquirrel = false;
    board->ResetSavedGame();
    board->Load(CatAct(), false, true);
    Seconds(1.5f);
    EXPECT_EQ(ready, 2);
    EXPECT_TRUE(board->_squirrel);
    EXPECT_FALSE(main->IsShowGuideSquirrel) << "the guide runs once ever";
}

TEST_F(FiguresTest, AMissMakesTheSquirrelJumpOffItsWords) {
    // Marks the guide as already seen, so that it does not come up during the jumps.
    Prefs::isFirstShowButterfly(true);
    AtLevel(60);
    // The test does not assume where the squirrel lands. It loads the board six times and reads
    // the start cell afresh in each round.
    for (int round = 0; round < 6; ++round) {
        board->ResetSavedGame();
        board->Load(CatAct(), false, true);
        Seconds(1.5f);
        Cell* from = SquirrelCell();
        ASSERT_NE(from, nullptr);
        std::vector<int> fromLines = from->indexLineWord;
        // No answer on this board contains these letters, so the swipe counts as a miss.
        board->CheckAnswer("QZ");
        // The cell types and the squirrel's cell change at once, while the figure is still in the
        // air; the moving flag marks that gap.
        EXPECT_TRUE(board->_onMoveSquirrel);
        Cell* to = SquirrelCell();
        ASSERT_NE(to, from);
        EXPECT_EQ(from->GetTypeCell(), TypeCell::NONE);
        EXPECT_EQ(to->GetTypeCell(), TypeCell::SQUIRREL);
        if (fromLines.size() == 1) {
            bool offWord = false;
            for (int l : to->indexLineWord) offWord |= l != fromLines[0];
            EXPECT_TRUE(offWord) << "the target has a line the squirrel was not on";
        }
        board->CheckAnswer("QZ");  // no second jump while one runs
        EXPECT_EQ(SquirrelCell(), to);
        // Long enough for the flight to end, which must lower the flag again or later misses would
        // never cause a jump.
        Seconds(30.f);
        EXPECT_FALSE(board->_onMoveSquirrel);
    }
}

TEST_F(FiguresTest, RevealingTheSquirrelsCellTurnsEveryEmptyCellIntoACoinCell) {
    Prefs::isFirstShowButterfly(true);
    AtLevel(60);
    board->Load(CartArt(), false, true);
    Seconds(1.5f);
    Cell* sq = SquirrelCell();
    ASSERT_NE(sq, nullptr);
    auto cells = board->LevelCells();
    // A letter other than the squirrel's is shown first, to prove that filled cells get no coin.
    // Of seven cells, this one and the squirrel's drop out, which leaves the five expected below.
    Cell* other = sq == cells[0] ? cells[1] : cells[0];
    other->ShowAnswer(false);
    sq->ShowAnswer(false);
    Seconds(0.7f);
    EXPECT_FALSE(board->_squirrel) << "the figure breaks";
    EXPECT_EQ(board->_totalGoldToPly, 5);
    EXPECT_EQ(board->_countGoldToPly, 5);
    int coins = 0;
    for (Cell* c : cells) coins += c->GetTypeCell() == TypeCell::GOLD_SQUIRREL ? 1 : 0;
    EXPECT_EQ(coins, 5);
    EXPECT_EQ(CUtils::GetDataLevelProgress().find('3'), std::string::npos);
}

TEST(BeeLines, LongestWordsFirstAndCocoonLinesLeftOutWhileSomeLineHasNone) {
    const std::vector<std::string> answers = {"cat", "garden", "apple", "orange"};
    EXPECT_EQ(BoardBee::ChooseLines(answers, {}, 2), (std::vector<int>{1, 3}));
    EXPECT_EQ(BoardBee::ChooseLines(answers, {}, 3), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(BoardBee::ChooseLines(answers, {1}, 2), (std::vector<int>{3, 2}));
    // When all lines have a cocoon the exclusion is dropped and the longest word is taken again;
    // otherwise no bee would have anywhere to go.
    EXPECT_EQ(BoardBee::ChooseLines(answers, {0, 1, 2, 3}, 1), (std::vector<int>{1}));
    // Asking for more lines than there are answers returns just the lines that exist.
    EXPECT_EQ(BoardBee::ChooseLines({"ab"}, {}, 3), (std::vector<int>{0}));
}

TEST_F(FiguresTest, TwoBeesRevealTheFirstLettersMarkTheRestAndReportReadyOnce) {
    AtLevel(60);
    CurrencyController::SetBee(2);
    board->Load(CartArt(), true, false);
    Seconds(1.5f);
    EXPECT_EQ(ready, 0) << "the board is ready when the last bee has landed";
    EXPECT_TRUE(figures->LevelHasBee);
    Seconds(120.f);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(CurrencyController::GetBee(), 0);
    EXPECT_EQ(Prefs::NumBeeUsed(), 2);
    EXPECT_EQ(CUtils::GetLevelVideoRewardBee(), 62);
    // Spending is reported once per bee, so two bees give two events.
    EXPECT_EQ(Events("spend_virtual_currency"), 2u);
    // CART takes indices 0 to 3 and ART 4 to 6, so the two first letters are at 0 and 4.
    EXPECT_EQ(Shown(), "1000100");
    auto cells = board->LevelCells();
    for (int i : {1, 2, 3, 5, 6}) EXPECT_EQ(cells[i]->GetTypeCell(), TypeCell::BEE) << i;
    // The same board as saved: 1 for a shown letter, 2 for a cell marked by a bee.
    EXPECT_EQ(CUtils::GetDataLevelProgress(), "1222122");
}

TEST_F(FiguresTest, DailyPuzzleGetsOneFreeBeeAndNoBeesMeansReadyAtOnce) {
    AtLevel(60);
    config->playMode = PlayMode::DAILY;
    Prefs::currentLevelDaily(4);
    // With no bees in stock, the one that flies must be the free one. It still reports a spend
    // event, but the stock stays at 0 and does not go negative.
    CurrencyController::SetBee(0);
    board->Load(CartArt(), true, false);
    Seconds(120.f);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(CurrencyController::GetBee(), 0);
    EXPECT_EQ(Events("spend_virtual_currency"), 1u);
    EXPECT_EQ(Shown(), "1000000") << "one bee over the longest word";

    // Back in the main mode the same empty stock sends no bee. Readiness comes within the normal
    // load time, and the counter reaches 2 because it is not reset between the loads.
    config->playMode = PlayMode::MAIN;
    board->ResetSavedGame();
    board->Load(CartArt(), true, false);
    Seconds(1.5f);
    EXPECT_EQ(ready, 2);
    EXPECT_EQ(Shown(), "0000000");
}

TEST_F(FiguresTest, MoreBeesThanAnswersFlyNone) {
    AtLevel(60);
    // Five bees against two answers: the flight is called off as a whole, not cut down to two. The
    // stock is kept, and the board must still report ready or the level would never start.
    CurrencyController::SetBee(5);
    board->Load(CatAct(), true, false);
    Seconds(60.f);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(CurrencyController::GetBee(), 5);
    EXPECT_EQ(Shown(), "00000");
}
