// The VIP track through its two scenes: the list opens a level, the level is won, continue
// reloads the play scene on the next level.
#include "vip/VipFixture.h"

#include "modes/SelectLevelVipPuzzleController.h"

TEST_F(VipTest, SelectOpensALevelAndContinueReloadsTheNextOne) {
    eng::SceneManager::Register(5, "VipPlay", BuildVipPlayScene);
    eng::SceneManager::Register(6, "VipSelectLevel", BuildVipSelectScene);
    Prefs::isShowGuildeVipPuzzle(true);
    AtVipLevel(2);
    Serve(0, CatAct());
    Serve(1, CatAct());
    eng::SceneManager::LoadSceneNow(6);
    Seconds(3.f);
    auto* select = SelectLevelVipPuzzleController::Instance();
    ASSERT_TRUE(select);
    auto* block = dynamic_cast<ChapterBlockVipPuzzle*>(select->scrollViewLevelSelect->FindItemBlock(0));
    ASSERT_TRUE(block);
    block->_levelButton[0]->onClick.Raise();  // level 1, a replay
    Seconds(2.5f);
    ASSERT_EQ(eng::SceneManager::GetActiveSceneIndex(), 5);
    mc = MainVipPuzzleController::instance;
    board = WordRegionVipPuzzle::instance;
    ASSERT_TRUE(mc && board);
    EXPECT_EQ(mc->currentPlayingLevel, 1);
    SolveCatAct(4.f);
    auto* win = WinVipPuzzleDialog::Instance();
    ASSERT_TRUE(win && win->node()->activeSelf());
    Seconds(1.5f);
    win->OnContinueClick();
    Seconds(2.5f);
    ASSERT_TRUE(MainVipPuzzleController::instance);
    EXPECT_NE(MainVipPuzzleController::instance, mc);
    EXPECT_EQ(MainVipPuzzleController::instance->currentPlayingLevel, 2);
    EXPECT_EQ(config->GetLevelMaxReachedVip(), 2);
}
