// The wheel joined to the real board: a drag over the wheel solves the board's answers, the
// preview's tiles fly to the cells and the last answer ends the level and closes the wheel.
#include "WheelFixture.h"
#include "puzzle/BoardServices.h"
#include "puzzle/WheelBoard.h"
#include "puzzle/WheelBoardServices.h"
#include "puzzle/WordRegion.h"

class WheelBoardTest : public WheelTest {
protected:
    void SetUp() override {
        WheelTest::SetUp();
        BoardServices::Install(std::make_unique<WheelBoardServices>());
        WheelBoard::StandIn(nullptr);  // the real board below
        config->levelMaxReached = 3;
        board = eng::Node::Create("WordRegion", canvas)->AddComponent<WordRegion>();
        board->node()->anchoredPosition = {0, 300};
        Frames(1);
    }
    void TearDown() override {
        // The services go before the base TearDown resets the engine, the reverse of the order in
        // SetUp.
        BoardServices::Install(nullptr);
        WheelTest::TearDown();
    }
    // One digit per level cell in board order, 1 for shown: with CAT solved and the rest of ACT
    // open it gives "11100".
    std::string Shown() const {
        std::string s;
        for (Cell* c : board->LevelCells()) s += c->isShown ? '1' : '0';
        return s;
    }
    WordRegion* board = nullptr;
};

TEST_F(WheelBoardTest, DraggedAnswersFillTheBoardAndTheLastOneEndsTheLevel) {
    // The digits after a letter name the answers that use the cell: A01 is shared by cat (0) and
    // act (1), and "-" is a gap. CAT runs across the top and ACT down the middle, 3 + 3 - 1 = 5
    // cells.
    GameLevel level{false, "act", "cat|act", {"C0|A01|T0", "-|C1|-", "-|T1|-"}};
    board->Load(level, false, false);
    pan->Load(level);
    Seconds(1.5f);
    // Opened by hand, because this test loads the board and the wheel itself and does not go
    // through LoadWord.
    drawer->isTouch = true;
    ASSERT_EQ(board->CellCount(), 5);
    ASSERT_EQ(Shown(), "00000");

    DragOver("cat");
    Release();
    EXPECT_FALSE(drawer->touch) << "the board took the word";
    Seconds(1.5f);
    EXPECT_EQ(Shown(), "11100") << "CAT across the top";
    EXPECT_FALSE(preview->IsShown()) << "its tiles flew to the cells";
    EXPECT_EQ(preview->TilesLeft(), 0);

    DragOver("cat");
    Release();
    Seconds(1.f);
    EXPECT_EQ(Shown(), "11100") << "found before: only a shake";

    // Only two cells change here, since the shared A is already shown.
    DragOver("act");
    Release();
    Seconds(1.5f);
    EXPECT_EQ(Shown(), "11111");
    EXPECT_TRUE(config->IsWinPuzzle);
    EXPECT_FALSE(drawer->isTouch) << "the finished level closes the wheel";
    DragOver("cat");
    EXPECT_TRUE(drawer->currentIndexes.empty()) << "no more drags";
    EXPECT_FALSE(preview->IsShown());
    Release();
}
