// The level-select scene: block count, the first scroll to the current level, the marker on the
// highest unlocked level as blocks are recycled, and the jump back.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "scenes/ScenesFixture.h"
#include "shell/SelectLevelController.h"
#include "shell/SelectLevelView.h"
#include "shell/iOSHapticFeedback.h"
#include "engine/ui/Text.h"

// Builds on ScenesTest, whose SetUp gives each test an empty data folder and a fixed clock. Open
// then stores the player's progress and brings up the real view, and Content reaches the node that
// the scroll rect moves, so a test can scroll by writing its position.
class SelectLevelTest : public ScenesTest {
protected:
    // Order matters: the stored progress is written before MakeGameManager and Build, so that the
    // view comes up on it. Unlocked and current position get the same values, which makes the
    // level given here both the last open one and the selected one. The two frames let the list
    // lay out and place the marker before a test looks at it.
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
    // The division by ten rounds up: 6900 levels fill exactly 690 blocks, while 6905 leave five
    // over, which need block 691. No levels give no block.
    EXPECT_EQ(SelectLevelController::BlockCount(6900), 690);
    EXPECT_EQ(SelectLevelController::BlockCount(6905), 691);
    EXPECT_EQ(SelectLevelController::BlockCount(24150), 2415);
    EXPECT_EQ(SelectLevelController::BlockCount(0), 0);
}

TEST_F(SelectLevelTest, StartsOnTheCurrentBlockWithTheMarkerOnItsLevel) {
    SelectLevelController* select = Open(0, 3, 7);
    ASSERT_NE(select, nullptr);
    // The level index is zero-based and runs across blocks: sub-world 3, level 7 gives 3 * 10 + 7
    // = 37.
    EXPECT_EQ(select->GetLevelUnlock(), 37);
    EXPECT_EQ(select->GetLevelCurrent(), 37);
    EXPECT_EQ(config->playMode, PlayMode::MAIN);
    // FindItemBlock searches the live rows only, so a block that is scrolled away gives null. The
    // cast then checks that the row is a ChapterBlock, the type that has the level buttons.
    auto* block = dynamic_cast<ChapterBlock*>(select->scrollViewLevelSelect->FindItemBlock(3));
    ASSERT_NE(block, nullptr);
    eng::Node* marker = select->avata.get();
    ASSERT_TRUE(marker->activeSelf());
    EXPECT_EQ(marker->parent(), block->node());
    // The marker is re-parented into the block and must be its last child.
    EXPECT_EQ(marker->GetSiblingIndex(), block->node()->childCount() - 1);
    // Positions are read through position() and not anchoredPosition, so the comparison does not
    // depend on the two nodes sharing a parent.
    eng::Vec3 at = marker->position(), button = block->_levelButton[7]->node()->position();
    EXPECT_NEAR(at.x, button.x, 0.5f);
    EXPECT_NEAR(at.y, button.y, 0.5f);
    EXPECT_EQ(block->state, StateItemBlock::VIEW);
    // Open levels up to the unlocked one; the rest locked.
    EXPECT_TRUE(block->_levelButton[7]->interactable);
    // Block 4 starts at index 40, past the unlocked 37, so even its first button is locked.
    auto* next = dynamic_cast<ChapterBlock*>(select->scrollViewLevelSelect->FindItemBlock(4));
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->_levelButton[0]->interactable);
}

TEST_F(SelectLevelTest, TheMarkerHidesWhenItsBlockScrollsAwayAndTheJumpBringsItBack) {
    SelectLevelController* select = Open(0, 3, 7);
    eng::Node* content = Content(select);
    float home = content->anchoredPosition.y;
    // Only a handful of rows are live at once, so forty block heights are enough to push block 3
    // out of them. The frames that follow let the list notice the new position and reuse its rows.
    content->anchoredPosition.y = home - 40 * SelectLevelController::BLOCK_HEIGHT;  // far up the list
    eng::Engine::Instance().StepFrames(2);
    EXPECT_EQ(select->scrollViewLevelSelect->FindItemBlock(3), nullptr);
    EXPECT_FALSE(select->avata->activeInHierarchy());

    content->anchoredPosition.y = home;
    eng::Engine::Instance().StepFrames(2);
    EXPECT_TRUE(select->avata->activeInHierarchy()) << "the block came back into view";

    // Scrolled away a second time, so that the button press has a real distance to cover.
    content->anchoredPosition.y = home - 40 * SelectLevelController::BLOCK_HEIGHT;
    eng::Engine::Instance().StepFrames(2);
    select->levelCurrentButton->Press();
    eng::Engine::Instance().StepFrames(1);
    // One frame after the press the content is already within one unit of where it first opened,
    // and the marker is visible again.
    EXPECT_NEAR(content->anchoredPosition.y, home, 1);
    EXPECT_TRUE(select->avata->activeInHierarchy());
}

TEST_F(SelectLevelTest, ALevelButtonStartsItsLevelThroughTheCursor) {
    SelectLevelController* select = Open(0, 3, 7);
    auto* block = dynamic_cast<ChapterBlock*>(select->scrollViewLevelSelect->FindItemBlock(3));
    ASSERT_NE(block, nullptr);
    // Open stored level 7; clearing it makes sure that the 2 read below was written by the press.
    ConfigController::CurrentLevel(0);
    block->_levelButton[2]->Press();
    EXPECT_EQ(ConfigController::CurrentSubWorld(), 3);
    EXPECT_EQ(ConfigController::CurrentLevel(), 2);
    EXPECT_EQ(iOSHapticFeedback::Instance()->taps, 1);
    // The first argument is a block number across all worlds and is split by fifteen: 17 = 1 * 15
    // + 2 gives world 1, sub-world 2.
    block->OnLevelClick(17, 4);
    EXPECT_EQ(ConfigController::CurrentWorld(), 1);
    EXPECT_EQ(ConfigController::CurrentSubWorld(), 2);
}

TEST(ChapterEnds, ThreeSevenElevenThenEveryTenthFromNineteen) {
    const std::pair<int, bool> cases[] = {{3, true}, {4, false}, {7, true}, {11, true}, {12, false},
                                          {19, true}, {29, true}, {20, false}, {0, false}, {39, true}};
    // The table holds zero-based level indices, while the check takes block and place in the
    // block: 19 is passed as (1, 9).
    for (auto [g, end] : cases) EXPECT_EQ(ChapterBlock::IsLevelEndChapter(g / 10, g % 10), end) << g;
    // GetLevel gives the number counted from one: 3 * 10 + 7 + 1 = 38.
    EXPECT_EQ(ChapterBlock::GetLevel(3, 7), 38);
}

TEST(ChapterEnds, TitleEntriesOfTheChapterEnds) {
    const std::pair<int, int> cases[] = {{0, 1}, {3, 1}, {7, 1}, {11, 1}, {19, 2}, {29, 3}, {39, 4}, {4, 0}};
    // An index that ends no chapter, such as 4, gives entry 0. Index 0 is an exception: it is no
    // chapter end, yet it gives entry 1. The ends 3, 7 and 11 share entry 1, and from 19 on each
    // tenth level moves one entry further.
    for (auto [a, t] : cases) EXPECT_EQ(ScrollViewLevelSelect::TitleEntry(a), t) << a;
    EXPECT_EQ(ScrollViewLevelSelect::ConvertToChapter_2(4), 1);
    EXPECT_EQ(ScrollViewLevelSelect::ConvertToChapter_2(9), 2);
    EXPECT_EQ(ScrollViewLevelSelect::ConvertToChapter_2(29), 4);
}

TEST_F(SelectLevelTest, ALockedChapterEndKeepsItsColourButCannotBeClicked) {
    // Only indices 0 to 2 are open, so block 0 shows three cases at once: 1 is open, 3 is a locked
    // chapter end and 4 is a plain locked level.
    SelectLevelController* select = Open(0, 0, 2);
    auto* block = dynamic_cast<ChapterBlock*>(select->scrollViewLevelSelect->FindItemBlock(0));
    ASSERT_NE(block, nullptr);
    // The list holds places inside this block only; the next chapter end, 11, belongs to block 1.
    EXPECT_EQ(block->_idLevelChapter, (std::vector<int>{3, 7}));
    EXPECT_FALSE(block->_levelButton[3]->interactable);
    EXPECT_EQ(block->_levelText[3]->color, block->colorNumEndChapter);
    EXPECT_EQ(block->_levelText[4]->color, block->colorNumDisable);
    EXPECT_EQ(block->_levelText[1]->color, block->colorNumNormal);
}

TEST_F(SelectLevelTest, OddBlocksAreMirroredWithReadableNumbers) {
    SelectLevelController* select = Open(0, 3, 7);
    ChapterBlock *odd = nullptr, *even = nullptr;
    // The live rows are neighbours, so both parities occur among them. The conditional picks which
    // pointer to assign, and the last row of each parity is kept.
    for (auto& h : select->scrollViewLevelSelect->itemBlock)
        if (auto* b = dynamic_cast<ChapterBlock*>(h.get())) (b->id % 2 ? odd : even) = b;
    ASSERT_TRUE(odd && even);
    EXPECT_EQ(odd->node()->localScale.x, -1);
    // The scales multiply down the tree: a mirrored block at -1 needs a button at a negative scale
    // for a positive product, or its number would read backwards.
    EXPECT_GT(odd->_levelButton[0]->node()->lossyScale().x, 0) << "the button turns back";
    EXPECT_EQ(even->node()->localScale.x, 1);
}

TEST_F(SelectLevelTest, TheTitleFollowsTheChapterEndNearestTheMiddle) {
    std::vector<int> asked;
    // The hook is installed before Open because the title is already set while the scene comes up.
    // It answers with the number it was asked for, so the title text reveals the entry.
    ScrollViewLevelSelect::textChapter = [&](int t) {
        asked.push_back(t);
        return "T" + std::to_string(t);
    };
    SelectLevelController* select = Open(0, 1, 9);  // level 20: chapter 13-20 ends at index 19
    EXPECT_EQ(select->chapterText->text, "T3") << "levels 13-20 show background 3, the title the gameplay shows";
    // The hook is static and captures a local vector by reference, so it must be gone before this
    // test returns.
    ScrollViewLevelSelect::textChapter = nullptr;
}

namespace {
// A bare recycling list of `blocks` rows of 100 x 100 in a 300-high view.
ScrollViewController* BareList(int blocks, int show) {
    eng::Node* view = eng::Node::Create("View");
    view->sizeDelta = {300, 300};
    auto* scroll = view->AddComponent<eng::ScrollRect>();
    scroll->content = eng::Node::Create("Content", view)->handle();
    auto* list = view->AddComponent<ScrollViewController>();
    // The scroll rect, the live count and the row factory must all be set before ConfigAndInit,
    // which creates the rows from them.
    list->scrollRect = eng::HandleOf(scroll);
    list->numBlockShow = show;
    list->makeRow = [](eng::Node& parent) { return eng::Node::Create("Row", &parent)->AddComponent<ItemBlock>(); };
    list->ConfigAndInit(blocks, {100, 100});
    return list;
}
std::vector<int> Ids(const ScrollViewController* list) {
    std::vector<int> ids;
    for (auto& h : list->itemBlock) ids.push_back(h->id);
    // Rows are reused in place, so their order in itemBlock need not follow their ids; sorting
    // makes the comparison independent of it.
    std::sort(ids.begin(), ids.end());
    return ids;
}
}  // namespace

TEST_F(SelectLevelTest, AnEvenLiveCountBecomesOddAndNeverExceedsTheBlocks) {
    // Four becomes five so that one row can sit in the middle with equal numbers on both sides.
    // Five rows for three blocks are cut down to three.
    EXPECT_EQ(BareList(40, 4)->itemBlock.size(), 5u);
    EXPECT_EQ(BareList(3, 5)->itemBlock.size(), 3u);
    SelectLevelController* select = Open(0, 3, 7);
    EXPECT_EQ(select->scrollViewLevelSelect->itemBlock.size(), 5u);
}

TEST_F(SelectLevelTest, RelabellingKeepsTheLiveRowsInsideTheList) {
    ScrollViewController* list = BareList(40, 5);
    // With five live rows the window is two to each side of the given block: 20 gives 18 to 22. At
    // the ends it slides instead of shrinking: 0 would start at -2 and becomes 0 to 4, and 39
    // would reach 41 and becomes 35 to 39.
    list->SetListIdByBlockView(0);
    EXPECT_EQ(Ids(list), (std::vector<int>{0, 1, 2, 3, 4}));
    list->SetListIdByBlockView(39);
    EXPECT_EQ(Ids(list), (std::vector<int>{35, 36, 37, 38, 39}));
    list->SetListIdByBlockView(20);
    EXPECT_EQ(Ids(list), (std::vector<int>{18, 19, 20, 21, 22}));
    // Here every block is live, so asking for the last one cannot move the window.
    ScrollViewController* small = BareList(3, 5);
    small->SetListIdByBlockView(2);
    EXPECT_EQ(Ids(small), (std::vector<int>{0, 1, 2}));
}
