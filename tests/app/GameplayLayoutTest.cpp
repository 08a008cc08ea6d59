// The gameplay scene as the app builds it, at the levels where its controls change (first level,
// hint tutorial, extra words, pick-up and power-up unlocks) and at two screen heights: every
// control a tap can reach lies on the screen and on no other; the boosters show from their levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Scenes.h"
#include "common/AppScenes.h"
#include "common/TestWorld.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/input/Screen.h"
#include "engine/ui/LayoutCheck.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/LateBinding.h"
#include "level/MainController.h"
#include "puzzle/LevelPacks.h"

namespace {

struct LayoutCase {
    int level;  // 1-based, the newest unlocked one
    int width, height;
    std::vector<std::string> shown, hidden;  // control names a tap reaches, or does not
};

std::string Name(const LayoutCase& c) {
    return "Level" + std::to_string(c.level) + "At" + std::to_string(c.width) + "x" + std::to_string(c.height);
}

class GameplayLayout : public testkit::AppScenes<::testing::TestWithParam<LayoutCase>> {
protected:
    void SetUp() override {
        StartApp("wv_layout", 0);
    }
    // The player stands on `level`, the newest one, as a returning player would.
    static void PrepareCursor(int level) {
        int index = level - 1;
        const char* keys[2][3] = {{"current_world", "current_sub_world", "current_level"},
                                  {"unlocked_world", "unlocked_sub_world", "unlocked_level"}};
        for (auto& k : keys) {
            CPlayerPrefs::SetInt(k[0], index / 150);
            CPlayerPrefs::SetInt(k[1], index % 150 / 10);
            CPlayerPrefs::SetInt(k[2], index % 10);
        }
        CPlayerPrefs::SetInt("first_play", 1);
        ConfigController::ResetCursorCache();
    }
};

std::vector<std::string> Names(const std::vector<eng::LayoutCheck::Control>& controls) {
    std::vector<std::string> out;
    for (auto& c : controls) out.push_back(c.node->name);
    return out;
}

TEST_P(GameplayLayout, NoTwoControlsOverlapAndNoneLiesOffTheScreen) {
    const LayoutCase& c = GetParam();
    eng::Screen::SetSize(c.width, c.height);
    PrepareCursor(c.level);
    eng::SceneManager::LoadSceneNow(2);
    ASSERT_NE(MainController::instance, nullptr);
    // The board, the level-start chain and its tutorials have settled.
    eng::Engine::Instance().StepSeconds(6.f);
    ASSERT_EQ(MainController::instance->currentPlayingLevel(), c.level);

    auto issues = eng::LayoutCheck::Check();
    EXPECT_TRUE(issues.empty()) << eng::LayoutCheck::Report(issues);
    auto names = Names(eng::LayoutCheck::TappableControls());
    for (auto& n : c.shown) EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n << " is not on screen";
    for (auto& n : c.hidden) EXPECT_EQ(std::find(names.begin(), names.end(), n), names.end()) << n << " is on screen";
}

std::vector<LayoutCase> Cases() {
    std::vector<LayoutCase> out;
    for (auto [w, h] : {std::pair{720, 1280}, std::pair{720, 1600}}) {
        out.push_back({1, w, h, {}, {"HintButton", "PickUpButton", "PowerUpButton", "Back", "Shuffle", "AchievementButton"}});
        // The hint tutorial: its hint button is the one control a tap reaches.
        out.push_back({3, w, h, {"HintButton"}, {"PickUpButton", "PowerUpButton"}});
        out.push_back({20, w, h, {"HintButton", "Shuffle", "ExtraWordButton", "Back", "AchievementButton"},
                       {"PickUpButton", "PowerUpButton"}});
        out.push_back({30, w, h, {"HintButton", "PickUpButton", "Shuffle"}, {"PowerUpButton"}});
        out.push_back({50, w, h, {"HintButton", "PickUpButton", "PowerUpButton", "Shuffle"}, {}});
    }
    return out;
}

// A win clears the way for the end-of-level dialog: the side blocks (boosters and hint) slide
// out and fade, the header goes up; the dialog brings the header back for its coins.
using GameplayWin = GameplayLayout;
TEST_F(GameplayWin, TheBoostersAndTheHeaderLeaveForTheEndOfLevelDialog) {
    eng::Screen::SetSize(720, 1280);
    PrepareCursor(50);
    eng::SceneManager::LoadSceneNow(2);
    ASSERT_NE(MainController::instance, nullptr);
    eng::Engine::Instance().StepSeconds(6.f);
    // The controls a thumb can reach on the screen now (one moved past an edge is not reachable).
    auto reachable = [] {
        std::vector<std::string> out;
        for (auto& c : eng::LayoutCheck::TappableControls()) {
            const float w = float(eng::Screen::width), h = float(eng::Screen::height);
            if (c.rect.x < w && c.rect.x + c.rect.w > 0 && c.rect.y < h && c.rect.y + c.rect.h > 0)
                out.push_back(c.node->name);
        }
        return out;
    };
    auto has = [](const std::vector<std::string>& names, const char* n) {
        return std::find(names.begin(), names.end(), n) != names.end();
    };
    auto before = reachable();
    for (const char* n : {"HintButton", "PickUpButton", "PowerUpButton", "Back"}) ASSERT_TRUE(has(before, n)) << n;

    MainController::instance->EffectHideUI();
    eng::Engine::Instance().StepSeconds(1.5f);
    auto during = reachable();
    for (const char* n : {"HintButton", "PickUpButton", "PowerUpButton", "Back"}) EXPECT_FALSE(has(during, n)) << n;

    MainController::instance->ShowHeaderUI();
    eng::Engine::Instance().StepSeconds(1.f);
    auto after = reachable();
    EXPECT_TRUE(has(after, "Back"));
    EXPECT_FALSE(has(after, "HintButton"));
    EXPECT_TRUE(eng::LayoutCheck::Check().empty()) << eng::LayoutCheck::Report(eng::LayoutCheck::Check());
}

INSTANTIATE_TEST_SUITE_P(AtTheLevelsWhereControlsChange, GameplayLayout, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return Name(info.param); });

}  // namespace
