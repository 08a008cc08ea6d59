#pragma once
// Tests of the game's screens derive from AppScenes<Base>: a fresh data folder, a fixed wall
// clock, and the scenes exactly as the app's scene builders make them (never put together by
// hand in a test).
#include <filesystem>
#include <string>

#include "app/Scenes.h"
#include "common/TestWorld.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/input/Screen.h"
#include "foundation/LateBinding.h"
#include "puzzle/LevelPacks.h"

namespace testkit {

template <class Base>
class AppScenes : public Base {
protected:
    // The first call of a SetUp. `folder` names the data folder; the screen is w x h (w = 0
    // leaves it to the test, which sizes it per case).
    void StartApp(const std::string& folder, int w = 720, int h = 1280) {
        ResetWorld();
        dir = FreshDataDir(folder);
        if (w > 0) eng::Screen::SetSize(w, h);
        eng::Clock::Set(eng::DateTime(2026, 3, 10, 12, 0, 0));
        LateBindings::ResetForTests();
        LevelPacks::Register();
        wv::RegisterScenes();
    }
    void TearDown() override {
        eng::Engine::Reset();
        eng::Clock::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Loads scene `index` and runs `seconds` of game time in it.
    static void LoadScene(int index, float seconds) {
        eng::SceneManager::LoadSceneNow(index);
        eng::Engine::Instance().StepSeconds(seconds);
    }
    std::filesystem::path dir;
};

}  // namespace testkit
