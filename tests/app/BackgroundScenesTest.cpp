// The backgrounds as the app's scenes show them: the chapter picture behind the board with its
// cell colours and letter colours, the chapter titles (gameplay and level select agree), the
// home picture, the ambient effects, and the chapter-change fade.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Scenes.h"
#include "common/AppScenes.h"
#include "common/TestWorld.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/input/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"
#include "foundation/ConfigController.h"
#include "foundation/LateBinding.h"
#include "level/MainController.h"
#include "puzzle/BoardServices.h"
#include "puzzle/LevelPacks.h"
#include "shell/AssetBundleController.h"
#include "shell/BackGroundController.h"
#include "shell/SelectLevelController.h"

namespace {

class BackgroundScenes : public testkit::AppScenes<::testing::Test> {
protected:
    void SetUp() override {
        StartApp("wv_bgscenes");
        // The persistent objects start as in the game, where the loading scene comes first.
        LoadScene(3, 0.1f);
    }
    // Opens `scene` on main level index `index` (also the highest reached).
    static void Open(int scene, int index) {
        ConfigController::CurrentWorld(index / 150);
        ConfigController::CurrentSubWorld(index / 10 % 15);
        ConfigController::CurrentLevel(index % 10);
        ConfigController::UnlockedWorld(index / 150);
        ConfigController::UnlockedSubWorld(index / 10 % 15);
        ConfigController::UnlockedLevel(index % 10);
        eng::SceneManager::LoadSceneNow(scene);
        eng::Engine::Instance().StepSeconds(0.5f);
    }
    static AssetBundleController* Store() {
        return BackGroundController::Instance ? BackGroundController::Instance->assetBundleController.get() : nullptr;
    }
};

TEST_F(BackgroundScenes, EachChapterShowsItsPictureColoursAndLetterColours) {
    struct Case {
        int index;
        const char* picture;
        const char* filled;
        bool emptyWhite, lightPicture;
        const char* title;
    };
    const Case cases[] = {
        {0, "BG/Chapter/BG_0", "#3a3f8c", true, true, "Green Meadow"},        // level 1, background 0
        {14, "BG/Chapter/BG_3", "#4673a7", true, true, "Whispering Woods"},   // level 15, background 3
        {44, "BG/Chapter/BG_6", "#3a3f8c", false, false, "City Lights"},      // level 45, background 6
        {119, "BG/Chapter/BG_3", "#4673a7", true, true, "Mossy Hollow"},      // level 120, background 13
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Open(2, c.index);
        auto* store = Store();
        ASSERT_TRUE(store && store->mainBgSprRen);
        eng::SpriteRenderer* main = store->mainBgSprRen.get();
        EXPECT_EQ(main->sprite, c.picture);
        // The picture covers the whole view.
        eng::Rect view = eng::Camera::main()->WorldViewRect(), b = main->LocalBounds();
        EXPECT_GE(b.w * main->node()->localScale.x, view.w - 1e-3f);
        EXPECT_GE(b.h * main->node()->localScale.y, view.h - 1e-3f);
        auto* mc = MainController::instance;
        ASSERT_NE(mc, nullptr);
        EXPECT_EQ(mc->FilledCell, BackGroundController::HexToColor(c.filled));
        EXPECT_EQ(mc->CellEmpty == eng::Color::White(), c.emptyWhite);
        EXPECT_EQ(BoardServices::Get().IsBGWhiteNow(), c.lightPicture);
        EXPECT_EQ(BackGroundController::Instance->GetCurrentTitleChapter(), c.title);
    }
}

TEST_F(BackgroundScenes, LevelSelectReadsTheTitleTheGameplayShows) {
    Open(3, 17);  // level 18: chapter 13-20 (background 3), whose last level is nearest the middle
    auto* select = SelectLevelController::Instance;
    ASSERT_TRUE(select && select->chapterText);
    eng::Engine::Instance().StepSeconds(0.5f);
    EXPECT_EQ(select->chapterText->text, "Whispering Woods");
}

// Behind the list the picture of the chapter in view, turning over to the next one as the list
// scrolls; the path runs through every block and on into the next, not below the first.
TEST_F(BackgroundScenes, LevelSelectShowsThePictureOfTheChapterInViewAndItsPath) {
    Open(3, 17);
    auto* select = SelectLevelController::Instance;
    ASSERT_TRUE(select && select->scrollViewLevelSelect);
    eng::Engine::Instance().StepSeconds(0.5f);
    eng::Node* root = select->node();
    eng::Node* picture = root->Find("ChapterPicture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetComponent<eng::Image>()->sprite, AssetBundleController::ChapterPicture(3));
    eng::Node* shade = root->Find("Top/Shade");
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->GetComponent<eng::Text>()->text, "Whispering Woods");
    ASSERT_NE(root->Find("Mosaic"), nullptr);
    EXPECT_EQ(root->Find("Mosaic")->childCount(), 400);

    auto* list = select->scrollViewLevelSelect.get();
    int blocks = 0;
    for (auto& h : list->itemBlock) {
        auto* block = h.get();
        ASSERT_NE(block, nullptr);
        ++blocks;
        eng::Node* in = block->node()->Find("Path/PathIn");
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(in->activeSelf(), block->id > 0) << "block " << block->id;
        EXPECT_TRUE(block->node()->Find("Path/PathOut")->activeSelf());
        EXPECT_NE(block->node()->Find("Path/Piece8"), nullptr);
    }
    EXPECT_GE(blocks, 3);

    list->OnToCurrentBlock(4, 5);  // level 46, chapter 41-50 (background 6)
    eng::Engine::Instance().StepSeconds(0.2f);
    EXPECT_EQ(picture->GetComponent<eng::Image>()->sprite, AssetBundleController::ChapterPicture(3))
        << "the old picture stays while the new one turns over it";
    eng::Engine::Instance().StepSeconds(1.f);
    EXPECT_EQ(picture->GetComponent<eng::Image>()->sprite, AssetBundleController::ChapterPicture(6));
}

TEST_F(BackgroundScenes, HomeShowsItsOwnPictureOverTheChapterOne) {
    Open(1, 30);
    auto* store = Store();
    ASSERT_TRUE(store && store->homeSprRen);
    EXPECT_TRUE(store->homeSprRen->node()->activeInHierarchy());
    EXPECT_EQ(store->homeSprRen->sprite, "BG/Default/bg_home");
    EXPECT_GT(store->homeSprRen->sortingOrder, store->mainBgSprRen->sortingOrder);
    Open(2, 30);
    EXPECT_FALSE(store->homeSprRen->node()->activeInHierarchy()) << "play shows the chapter picture";
}

TEST_F(BackgroundScenes, EffectsComeWithTheChapterPictureAndGoAtHome) {
    Open(2, 0);  // background 0: drifting clouds
    auto* bg = BackGroundController::Instance;
    ASSERT_NE(bg, nullptr);
    ASSERT_EQ(bg->backgroundEffectList.size(), 1u);
    EXPECT_EQ(bg->backgroundEffectList[0]->name, "E_1");
    Open(1, 70);
    EXPECT_TRUE(bg->backgroundEffectList.empty()) << "home clears them";
    Open(2, 70);  // background 9: clouds and light rays
    ASSERT_EQ(bg->backgroundEffectList.size(), 2u);
    EXPECT_EQ(bg->backgroundEffectList[1]->name, "E_3");
}

TEST_F(BackgroundScenes, AChapterChangeFadesTheNextPictureInAndKeepsIt) {
    Open(2, 3);  // level 4, the last of background 0
    auto* bg = BackGroundController::Instance;
    auto* mc = MainController::instance;
    ASSERT_TRUE(bg && mc && mc->bgBlock);
    // The level counter has moved on to level 5 (background 1) when the dialog asks for the change.
    ConfigController::CurrentLevel(4);
    ConfigController::UnlockedLevel(4);
    bool called = false;
    bg->FaderInBG([&] { called = true; }, /*isChangeBG*/ true);
    EXPECT_TRUE(mc->bgBlock->activeSelf());
    eng::Engine::Instance().StepSeconds(mc->changeChapterClip * 0.5f);
    float halfway = bg->bgNextRenSpr->color.a;
    EXPECT_GT(halfway, 0.2f);
    EXPECT_LT(halfway, 0.8f);
    EXPECT_EQ(bg->bgNextRenSpr->sprite, "BG/Chapter/BG_1");
    eng::Engine::Instance().StepSeconds(mc->changeChapterClip * 0.6f);
    EXPECT_TRUE(called);
    EXPECT_EQ(Store()->mainBgSprRen->sprite, "BG/Chapter/BG_1");
    auto* banner = mc->bgBlock->Find("Banner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->Find("Current")->GetComponent<eng::Text>()->text, "Green Meadow");
    EXPECT_EQ(banner->Find("Next")->GetComponent<eng::Text>()->text, "Sunny Shore");
}

}  // namespace
