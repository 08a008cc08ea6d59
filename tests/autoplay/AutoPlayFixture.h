// The gameplay scene as the game builds it, for a new player on level 1 (its wheel holds A, T
// and C; its answers are CAT and ACT), with the developer's auto-play switch on.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Scenes.h"
#include "common/TestWorld.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/SortingLayer.h"
#include "foundation/ConfigController.h"
#include "level/MainController.h"
#include "puzzle/LevelPacks.h"
#include "puzzle/LineDrawer.h"
#include "shell/AutoPlayController.h"

class AutoPlayScene : public ::testing::Test {
protected:
    void SetUp() override {
        Fresh();
        eng::SceneManager::LoadSceneNow(2);
        ConfigController::instance->autoPlay = autoPlay;
    }
    void TearDown() override {
        eng::Engine::Reset();
        eng::Input::Reset();
        eng::ScreenCapture::Reset();
        RemoveDir();
    }

    // An empty world with the game's scenes registered, on a new data folder.
    void Fresh() {
        testkit::ResetWorld();
        eng::Input::Reset();
        eng::SortingLayer::ResetToDefaults();
        eng::Screen::SetSize(720, 1280);
        RemoveDir();
        dir = testkit::FreshDataDir("wv_autoplay");
        LevelPacks::Register();
        wv::RegisterScenes();
    }
    void RemoveDir() {
        if (dir.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        dir.clear();
    }

    void Frames(int n = 1) { eng::Engine::Instance().StepFrames(n); }
    // Steps until `done` holds or `seconds` pass; whether it holds.
    template <class F>
    bool StepUntil(F done, float seconds) {
        for (float t = 0; t < seconds; t += 1.f / 60) {
            if (done()) return true;
            Frames();
        }
        return done();
    }
    void Tap(float x, float y) {
        eng::Input::InjectPointerDown(x, y);
        Frames();
        eng::Input::InjectPointerUp();
        Frames();
    }

    MainController* Main() const { return MainController::instance; }
    size_t WordsFound() const { return Main() ? Main()->WordPass.size() : 0; }
    bool Won() const { return Main() && Main()->isGameComplete; }
    // The bot has read the wheel and is swiping.
    bool Swiping() const {
        auto* bot = AutoPlayController::instance;
        return bot && !bot->answerSwipeRandom.empty() && LineDrawer::instance && LineDrawer::instance->isMoveAuto;
    }

    bool autoPlay = true;
    std::filesystem::path dir;
};
