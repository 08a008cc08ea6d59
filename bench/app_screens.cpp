// Frames of the game's own screens as the app's scene builders make them, drawn by the software
// renderer at 720x1280 offscreen: home, home with the shop dialog open, and gameplay. Each frame
// steps the world (1/60 s), walks it into a draw list and draws it; an empty frame (clear and
// present) is the floor, in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <memory>

#include "app/Scenes.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/input/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UiRenderer.h"
#include "foundation/ConfigController.h"
#include "foundation/DialogController.h"
#include "foundation/LateBinding.h"
#include "puzzle/LevelPacks.h"
#include "tests/common/TestWorld.h"

namespace {

constexpr int kW = 720, kH = 1280;

struct Screen {
    std::filesystem::path dir;
    std::unique_ptr<eng::Window> window;
    std::unique_ptr<eng::Renderer> renderer;
    eng::DrawList list;

    // The scene as the game builds it, optionally with the shop dialog opened over it.
    Screen(int scene, bool shop, int levelIndex = -1) {
        testkit::ResetWorld();
        dir = testkit::FreshDataDir("wv_bench_screens");
        eng::Screen::SetSize(kW, kH);
        eng::Clock::Set(eng::DateTime(2026, 3, 10, 12, 0, 0));
        LateBindings::ResetForTests();
        LevelPacks::Register();
        wv::RegisterScenes();
        if (levelIndex >= 0) {
            ConfigController::CurrentWorld(levelIndex / 150);
            ConfigController::CurrentSubWorld(levelIndex / 10 % 15);
            ConfigController::CurrentLevel(levelIndex % 10);
            ConfigController::UnlockedWorld(levelIndex / 150);
            ConfigController::UnlockedSubWorld(levelIndex / 10 % 15);
            ConfigController::UnlockedLevel(levelIndex % 10);
        }
        eng::SceneManager::LoadSceneNow(scene);
        if (shop && DialogController::instance) DialogController::instance->ShowDialog(DialogType::Shop);
        window = eng::Window::Offscreen(kW, kH);
        renderer = std::make_unique<eng::Renderer>(window->Sdl());
        // Entry animations and first-use caches settle, as after a few seconds on the screen.
        for (int i = 0; i < 180; ++i) Frame();
        if (const char* shot = std::getenv("WV_BENCH_SHOTS")) {
            eng::UiRenderer::DrawFrame(*renderer, list);
            renderer->SaveScreenshot(std::string(shot) + "/scene" + std::to_string(scene) + (shop ? "_shop" : "") + ".png");
            renderer->EndFrame();
        }
    }
    ~Screen() {
        renderer.reset();
        window.reset();
        eng::Engine::Reset();
        eng::Clock::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Frame() {
        eng::Engine::Instance().Step(1.f / 60);
        eng::UiRenderer::DrawFrame(*renderer, list);
        renderer->EndFrame();
    }
};

void Run(benchmark::State& state, int scene, bool shop, int levelIndex = -1) {
    Screen s(scene, shop, levelIndex);
    for (auto _ : state) s.Frame();
    state.counters["commands"] = double(s.list.Size());
    state.counters["copies"] = s.renderer->FrameStats().copies;
    state.counters["fills"] = s.renderer->FrameStats().fills;
}

void BM_EmptyFrame(benchmark::State& state) {
    auto window = eng::Window::Offscreen(kW, kH);
    eng::Renderer renderer(window->Sdl());
    for (auto _ : state) {
        renderer.BeginFrame(eng::Color::Black());
        renderer.EndFrame();
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_HomeFrame(benchmark::State& state) { Run(state, 1, false); }
BENCHMARK(BM_HomeFrame)->Unit(benchmark::kMillisecond);

void BM_ShopFrame(benchmark::State& state) { Run(state, 1, true); }
BENCHMARK(BM_ShopFrame)->Unit(benchmark::kMillisecond);

void BM_GameplayFrame(benchmark::State& state) { Run(state, 2, false); }
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMillisecond);

// The chapters list over its chapter's picture (the mosaic over it waits unseen).
void BM_LevelSelectFrame(benchmark::State& state) { Run(state, 3, false, 17); }
BENCHMARK(BM_LevelSelectFrame)->Unit(benchmark::kMillisecond);

// Play in later chapters: each picture behind the board with its ambient effects (level 15: the
// forest's clouds; 45: the city's; 53: snow over the winter cabin; 71: clouds and light rays).
void BM_GameplayChapterFrame(benchmark::State& state) { Run(state, 2, false, int(state.range(0))); }
BENCHMARK(BM_GameplayChapterFrame)->Arg(14)->Arg(44)->Arg(52)->Arg(70)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
