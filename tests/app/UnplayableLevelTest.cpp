// A level asset the board cannot play never reaches the board: the gameplay scene the app builds
// names the asset in the log and goes on with the next playable level, or, after a run of them,
// opens the level select.
#include <gtest/gtest.h>

#include "app/Scenes.h"
#include "common/AppScenes.h"
#include "common/TestWorld.h"
#include "engine/Clock.h"
#include "engine/Resources.h"
#include "engine/input/Screen.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/LateBinding.h"
#include "level/MainController.h"
#include "puzzle/LevelPacks.h"

namespace {

// 200 by 200 squares: before, minutes of building cells.
std::string HugeLevel() {
    std::string grid;
    for (int i = 0; i < 200; ++i) {
        std::string row = "\"A0";
        for (int j = 1; j < 200; ++j) row += "|-";
        grid += (i ? "," : "") + row + "\"";
    }
    return R"({"isV2":false,"word":"ab","answers":"ab","dataGrid":[)" + grid + "]}";
}

class UnplayableLevel : public testkit::AppScenes<::testing::Test> {
protected:
    void SetUp() override {
        StartApp("wv_unplayable");
        // A returning player on level 4 (index 3).
        for (const char* key : {"current_level", "unlocked_level"}) CPlayerPrefs::SetInt(key, 3);
        CPlayerPrefs::SetBool("first_play", true);
    }
    void TearDown() override {
        AppScenes::TearDown();
        eng::Resources::ClearProviders();
        LevelPacks::Register();
    }
};

}  // namespace

TEST_F(UnplayableLevel, IsPassedOverForTheNextPlayableLevel) {
    eng::Resources::RegisterProvider("English/World_0/SubWorld_0/Level_3", [](const std::string&) {
        return std::optional<std::string>(HugeLevel());
    });
    eng::LogCapture log;
    eng::SceneManager::LoadSceneNow(2);
    eng::Engine::Instance().StepSeconds(2.f);
    ASSERT_NE(MainController::instance, nullptr);
    EXPECT_TRUE(log.Contains("refusing level asset English/World_0/SubWorld_0/Level_3: the grid has 200 rows"));
    EXPECT_EQ(MainController::instance->currentPlayingLevel(), 5);
    EXPECT_TRUE(MainController::instance->GetGameLevel());
    EXPECT_EQ(ConfigController::instance->levelMaxReached, 4);
    EXPECT_EQ(CPlayerPrefs::GetInt("unlocked_level"), 4);
}

TEST_F(UnplayableLevel, ARunOfThemEndsInTheLevelSelect) {
    eng::Resources::RegisterProvider("English/", [](const std::string&) {
        return std::optional<std::string>(R"({"isV2":false,"word":"ab","answers":"ab","dataGrid":["A0|X0"]})");
    });
    eng::SceneManager::LoadSceneNow(2);
    eng::Engine::Instance().StepSeconds(3.f);
    EXPECT_EQ(eng::SceneManager::GetActiveSceneIndex(), 3);
}
