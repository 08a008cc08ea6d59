// The world every level-play fixture starts from: a fresh engine with the app's dialog layer and
// the game state, its own data folder, and everything static put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include "common/TestWorld.h"

#include <filesystem>
#include <string>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "foundation/ConfigController.h"
#include "foundation/DialogViews.h"
#include "level/GuideVipControllerKV.h"
#include "level/LevelStartChain.h"
#include "level/MainController.h"
#include "level/WinVeskoDialog.h"

// Tests derive from this class directly or through a further fixture. One that overrides SetUp
// must call this one first, because `game` and `config` are null until then.
class LvlendWorld : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::ResetWorld();
        dir = testkit::FreshDataDir("wv_lvlend");
        ResetStatics();
        DialogViews::EnsureDialogLayer();
        game = eng::Node::Create("GameManager");
        game->DontDestroyOnLoad();
        config = game->AddComponent<ConfigController>();
    }
    void TearDown() override {
        ResetStatics();
        eng::Engine::Reset();
        eng::Tweens::Clear();
        eng::PrefStore::ResetForTests();
        eng::Clock::Reset();
        // The error_code overload reports a failed removal instead of throwing, so a leftover file
        // can't fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        eng::Log::SetEcho(true);
    }
    // Statics outlive a single test, so this runs at both ends. An OnInitStart handler that
    // captured its fixture would otherwise be called after that fixture is gone.
    static void ResetStatics() {
        LevelStartChain::SetGame(nullptr);
        GuideVipControllerKV::links = {};
        WinVeskoDialog::OnStart.Clear();
        MainController::OnInitStart.Clear();
    }
    void Frames(int n) { eng::Engine::Instance().StepFrames(n); }
    void Seconds(float s) { eng::Engine::Instance().StepSeconds(s); }
    // Splits a zero-based level index into 15 chapters of 10 levels per world: 157 gives world 1,
    // sub-world 0, level 7.
    static void SetCursor(int linear) {
        ConfigController::CurrentWorld(linear / 150);
        ConfigController::CurrentSubWorld(linear % 150 / 10);
        ConfigController::CurrentLevel(linear % 10);
    }
    // Uses the same split for the newest unlocked level, independently of the cursor.
    static void SetUnlocked(int linear) {
        ConfigController::UnlockedWorld(linear / 150);
        ConfigController::UnlockedSubWorld(linear % 150 / 10);
        ConfigController::UnlockedLevel(linear % 10);
    }

    std::filesystem::path dir;
    eng::Node* game = nullptr;
    ConfigController* config = nullptr;
};
