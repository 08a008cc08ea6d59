// The VIP screens drawn offscreen: the play scene half solved on a shipped VIP level
// (filled cells in the VIP colour) and the level select. The PNGs stay in the build folder.
#include "vip/VipFixture.h"

#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRenderer.h"
#include "modes/SelectLevelVipPuzzleController.h"
#include "puzzle/LevelPacks.h"

TEST_F(VipTest, PlaySceneRendersFilledCellsInTheVipColour) {
    LevelPacks::Register();
    Prefs::isShowGuildeVipPuzzle(true);
    AtVipLevel(12);
    Start();
    ASSERT_TRUE(mc->gameLevel);
    ASSERT_GT(board->Cells().size(), 5u);
    std::string first = board->answer[0];
    ASSERT_TRUE(board->CheckAnswer(first));
    Seconds(2.f);

    eng::DrawList list;
    eng::UiRenderer::BuildFrame(list);
    ASSERT_TRUE(eng::RenderToPng(list, 720, 1280, std::string(WV_BINARY_DIR) + "/vip_play.png", eng::UiRenderer::ClearColor()));
    auto window = eng::Window::Offscreen(720, 1280);
    eng::Renderer r(window->Sdl());
    r.BeginFrame(eng::UiRenderer::ClearColor());
    r.Draw(list);
    Cell* shown = nullptr;
    for (Cell* cell : board->Cells())
        if (std::count(cell->indexLineWord.begin(), cell->indexLineWord.end(), 0)) shown = cell;
    ASSERT_TRUE(shown && shown->isShown);
    eng::Vec3 p = eng::Camera::main()->WorldToScreenPoint(shown->node()->position());
    // Beside the letter, inside the tile (screen y grows downwards).
    eng::Color c = r.ReadPixel(int(p.x) + int(110 * shown->scaleCell * 0.35f), int(p.y));
    EXPECT_GT(c.b, c.g + 0.2f) << "the VIP violet";
}

TEST_F(VipTest, SelectSceneShowsProgressAndOpensALevel) {
    AtVipLevel(13);
    eng::SceneManager::Register(5, "VipPlay", [] {});
    BuildVipSelectScene();
    Seconds(3.f);
    auto* ctrl = SelectLevelVipPuzzleController::Instance();
    ASSERT_TRUE(ctrl);
    EXPECT_EQ(ctrl->textProgressSlider->text, "13/50");
    EXPECT_TRUE(ctrl->LoadDone);
    EXPECT_FALSE(ctrl->lockUI->activeSelf());
    auto* block = dynamic_cast<ChapterBlockVipPuzzle*>(ctrl->scrollViewLevelSelect->FindItemBlock(1));
    ASSERT_TRUE(block);
    auto label = [&](int node) { return block->_levelButton[size_t(node)]->node()->GetChild(0)->GetComponent<eng::Text>()->text; };
    EXPECT_EQ(label(3), "14");  // unlocked: its number
    EXPECT_EQ(label(4), "");    // locked level 15: the gold badge, no number
    EXPECT_TRUE(block->_levelButton[4]->node()->GetChild(2)->activeSelf());
    EXPECT_FALSE(block->_levelButton[5]->node()->GetChild(2)->activeSelf());
    EXPECT_LT(block->node()->localScale.x, 0) << "odd blocks are mirrored";

    eng::DrawList list;
    eng::UiRenderer::BuildFrame(list);
    ASSERT_TRUE(eng::RenderToPng(list, 720, 1280, std::string(WV_BINARY_DIR) + "/vip_select.png", eng::UiRenderer::ClearColor()));

    // The avatar stays on its level while the list recycles its blocks.
    ASSERT_TRUE(ctrl->avata->activeSelf());
    ctrl->scrollViewLevelSelect->MoveToItemBlock(200, 0);
    Frames(2);
    EXPECT_FALSE(ctrl->avata->activeSelf());
    ctrl->scrollViewLevelSelect->OnToCurrentBlock(1, 3);
    Frames(2);
    ASSERT_TRUE(ctrl->avata->activeSelf());
    auto* holder = ctrl->avata->parent()->GetComponent<ChapterBlockVipPuzzle>();
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->id, 1);

    block->OnLevelClick(0, 6);
    EXPECT_EQ(config->GetLevelCurrentVip(), 6);
    EXPECT_EQ(config->GetLevelMaxReachedVip(), 13);
}
