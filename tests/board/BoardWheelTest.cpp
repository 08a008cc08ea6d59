// The board with the real wheel, drag line and word preview: the first shipped level solved by
// dragging its two words.
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "foundation/CPlayerPrefs.h"
#include "puzzle/BoardServices.h"
#include "puzzle/LevelPacks.h"
#include "puzzle/WordRegion.h"
#include "wheel/WheelFixture.h"

class BoardWheelTest : public WheelTest {
protected:
    void SetUp() override {
        WheelTest::SetUp();
        BoardServices::Install(nullptr);
        WheelBoard::StandIn(nullptr);  // the real board below
        board = eng::Node::Create("WordRegion", canvas)->AddComponent<WordRegion>();
        main->onComplete.Subscribe([this] { ++completed; });
        Frames(1);
        LevelPacks::Register();
        auto lv = GameLevel::Load("English/World_0/SubWorld_0/Level_0");
        ASSERT_TRUE(lv);
        level = *lv;
        pan->Load(level);
        board->Load(level, false, false);
        Seconds(1.5f);
        drawer->isTouch = true;
    }
    // One digit per cell in LevelCells order, so 11001 means the first two cells and the last are
    // shown.
    std::string Shown() const {
        std::string s;
        for (Cell* c : board->LevelCells()) s += c->isShown ? '1' : '0';
        return s;
    }
    WordRegion* board = nullptr;
    GameLevel level;
    int completed = 0;
};

TEST_F(BoardWheelTest, DraggedWordsFillTheBoardAndFinishTheLevel) {
    DragOver("cat");
    auto tiles = preview->TileTexts();
    ASSERT_EQ(tiles.size(), 3u);
    Release();
    Seconds(1);
    // CAT fills three of the five cells and is the second row of cellMap here. ACT shares its A
    // and needs only the other two.
    EXPECT_EQ(Shown(), "11001");
    EXPECT_TRUE(preview->TileTexts().empty()) << "the preview's letters flew into the cells";
    EXPECT_EQ(board->cellMap[1][0]->letterText->text, "C");

    DragOver("act");
    Release();
    Seconds(1);
    EXPECT_EQ(Shown(), "11111");
    EXPECT_TRUE(board->LevelComplete());
    EXPECT_FALSE(drawer->isTouch) << "input stops with the last cell";

    eng::DrawList list;
    eng::UiRenderer::BuildFrame(list);
    ASSERT_TRUE(eng::RenderToPng(list, 720, 1280, std::string(WV_BINARY_DIR) + "/board_with_wheel.png",
                                 eng::UiRenderer::ClearColor()));
    // The completion event is counted only after this wait, and by then the stored progress has
    // been emptied.
    Seconds(2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(CPlayerPrefs::GetString("level_progress"), "");
}
