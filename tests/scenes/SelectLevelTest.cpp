// The level-select scene: block count, the first scroll to the current level, the marker on the
// highest unlocked level as blocks are recycled, and the jump back.
#include <gtest/gtest.h>

#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "scenes/ScenesFixture.h"
#include "shell/SelectLevelController.h"
#include "shell/SelectLevelView.h"

class SelectLevelTest : public ScenesTest {
protected:
    SelectLevelController* Open(int world, int subWorld, int level) {
        ConfigController::UnlockedWorld(world);
        ConfigController::UnlockedSubWorld(subWorld);
        ConfigController::UnlockedLevel(level);
        ConfigController::CurrentWorld(world);
        ConfigController::CurrentSubWorld(subWorld);
        ConfigController::CurrentLevel(level);
        MakeGameManager();
        SelectLevelView::Build();
        eng::Engine::Instance().StepFrames(2);
        return SelectLevelController::Instance;
    }
    static eng::Node* Content(SelectLevelController* s) { return s->scrollViewLevelSelect->scrollRect->content.get(); }
};

TEST(SelectLevelBlocks, OneBlockPerTenLevelsAndOneForTheRest) {
    EXPECT_EQ(SelectLevelController::BlockCount(6900), 690);
    EXPECT_EQ(SelectLevelController::BlockCount(6905), 691);
    EXPECT_EQ(SelectLevelController::BlockCount(24150), 2415);
    EXPECT_EQ(SelectLevelController::BlockCount(0), 0);
}

TEST_F(SelectLevelTest, StartsOnTheCurrentBlockWithTheMarkerOnItsLevel) {
    SelectLevelController* select = Open(0, 3, 7);
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->GetLevelUnlock(), 37);
    EXPECT_EQ(select->GetLevelCurrent(), 37);
    EXPECT_EQ(config->playMode, PlayMode::MAIN);
    auto* block = dynamic_cast<ChapterBlock*>(select->scrollViewLevelSelect->FindItemBlock(3));
    ASSERT_NE(block, nullptr);
    eng::Node* marker = select->avata.get();
    ASSERT_TRUE(marker->activeSelf());
    EXPECT_EQ(marker->parent(), block->node());
    EXPECT_EQ(marker->GetSiblingIndex(), block->node()->childCount() - 1);
    eng::Vec3 at = marker->position(), button = block->_levelButton[7]->node()->position();
    EXPECT_NEAR(at.x, button.x, 0.5f);
    EXPECT_NEAR(at.y, button.y, 0.5f);
    EXPECT_EQ(block->state, StateItemBlock::VIEW);
    // Open levels up to the unlocked one; the rest locked.
    EXPECT_TRUE(block->_levelButton[7]->interactable);
    auto* next = dynamic_cast<ChapterBlock*>(select->scrollViewLevelSelect->FindItemBlock(4));
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->_levelButton[0]->interactable);
}

TEST_F(SelectLevelTest, TheMarkerHidesWhenItsBlockScrollsAwayAndTheJumpBringsItBack) {
    SelectLevelController* select = Open(0, 3, 7);
    eng::Node* content = Content(select);
    float home = content->anchoredPosition.y;
    content->anchoredPosition.y = home - 40 * SelectLevelController::BLOCK_HEIGHT;  // far up the list
    eng::Engine::Instance().StepFrames(2);
    EXPECT_EQ(select->scrollViewLevelSelect->FindItemBlock(3), nullptr);
    EXPECT_FALSE(select->avata->activeInHierarchy());

    content->anchoredPosition.y = home;
    eng::Engine::Instance().StepFrames(2);
    EXPECT_TRUE(select->avata->activeInHierarchy()) << "the block came back into view";

    content->anchoredPosition.y = home - 40 * SelectLevelController::BLOCK_HEIGHT;
    eng::Engine::Instance().StepFrames(2);
    select->levelCurrentButton->Press();
    eng::Engine::Instance().StepFrames(1);
    EXPECT_NEAR(content->anchoredPosition.y, home, 1);
    EXPECT_TRUE(select->avata->activeInHierarchy());
}

TEST_F(SelectLevelTest, OnlyUnlockedLevelsStartPlay) {
    SelectLevelController* select = Open(0, 3, 7);
    select->OnLevelClick(38);
    EXPECT_EQ(ConfigController::CurrentLevel(), 7);
    select->OnLevelClick(12);
    EXPECT_EQ(ConfigController::CurrentSubWorld(), 1);
    EXPECT_EQ(ConfigController::CurrentLevel(), 2);
}
