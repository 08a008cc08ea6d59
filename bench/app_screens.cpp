// Frames of the game's own screens as the app's scene builders make them, drawn by the software
// renderer at 720x1280 offscreen: home, its dialogs, gameplay in several chapters and the level
// select. Each frame steps the world (1/60 s), walks it into a draw list and draws it. The floor,
// in the same run, is one opaque copy of a whole-screen picture (x_floor; goal: every screen
// within 6 times it). WV_BENCH_SHOTS=DIR saves each screen as the bench sees it (with the random
// content seeded alike, so two builds' shots can be compared).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <memory>
#include <optional>
#include <vector>

#include "app/Scenes.h"
#include "bench/FloorRatio.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Random.h"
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

    // The scene as the game builds it, optionally with a dialog opened over it.
    Screen(int scene, std::optional<DialogType> dialog, int levelIndex = -1) {
        testkit::ResetWorld();
        // The same random content every run, so shots of two builds compare pixel for pixel.
        if (std::getenv("WV_BENCH_SHOTS")) eng::Random::Seed(1);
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
        if (dialog && DialogController::instance) DialogController::instance->ShowDialog(*dialog);
        window = eng::Window::Offscreen(kW, kH);
        renderer = std::make_unique<eng::Renderer>(window->Sdl());
        // Entry animations and first-use caches settle, as after a few seconds on the screen.
        for (int i = 0; i < 180; ++i) Frame();
        if (const char* shot = std::getenv("WV_BENCH_SHOTS")) {
            eng::UiRenderer::DrawFrame(*renderer, list);
            std::string name = "/scene" + std::to_string(scene) + (levelIndex >= 0 ? "_level" + std::to_string(levelIndex) : "") +
                               (dialog ? std::string("_") + DialogTypeName(int(*dialog)) : "");
            renderer->SaveScreenshot(std::string(shot) + name + ".png");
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

void Run(benchmark::State& state, int scene, std::optional<DialogType> dialog, int levelIndex = -1) {
    Screen s(scene, dialog, levelIndex);
    for (auto _ : state) s.Frame();
    state.counters["commands"] = double(s.list.Size());
    state.counters["copies"] = s.renderer->FrameStats().copies;
    state.counters["fills"] = s.renderer->FrameStats().fills;
}

// The floor: one opaque copy of a whole-screen picture, between the same clear and present.
void BM_FullScreenCopy(benchmark::State& state) {
    auto window = eng::Window::Offscreen(kW, kH);
    eng::Renderer renderer(window->Sdl());
    std::vector<uint32_t> pixels(size_t(kW) * kH);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    SDL_Texture* tex = SDL_CreateTexture(window->Sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kW, kH);
    SDL_UpdateTexture(tex, nullptr, pixels.data(), kW * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    const eng::DrawList nothing;
    for (auto _ : state) {
        renderer.BeginFrame(eng::Color::Black());
        renderer.Draw(nothing);  // the clear lands here, at the frame's first drawing
        SDL_RenderCopy(window->Sdl(), tex, nullptr, nullptr);
        renderer.EndFrame();
    }
    SDL_DestroyTexture(tex);
}
WV_BENCH(BM_FullScreenCopy)->Unit(benchmark::kMillisecond);

void BM_EmptyFrame(benchmark::State& state) {
    auto window = eng::Window::Offscreen(kW, kH);
    eng::Renderer renderer(window->Sdl());
    for (auto _ : state) {
        renderer.BeginFrame(eng::Color::Black());
        renderer.EndFrame();
    }
}
WV_BENCH(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_HomeFrame(benchmark::State& state) { Run(state, 1, std::nullopt); }
WV_BENCH(BM_HomeFrame)->Unit(benchmark::kMillisecond);

void BM_GameplayFrame(benchmark::State& state) { Run(state, 2, std::nullopt); }
WV_BENCH(BM_GameplayFrame)->Unit(benchmark::kMillisecond);

// The chapters list over its chapter's picture (the mosaic over it waits unseen).
void BM_LevelSelectFrame(benchmark::State& state) { Run(state, 3, std::nullopt, 17); }
WV_BENCH(BM_LevelSelectFrame)->Unit(benchmark::kMillisecond);

// Play in later chapters: each picture behind the board with its ambient effects (level 15: the
// forest's clouds; 45: the city's; 53: snow over the winter cabin; 71: clouds and light rays).
void BM_GameplayChapterFrame(benchmark::State& state) { Run(state, 2, std::nullopt, int(state.range(0))); }
WV_BENCH(BM_GameplayChapterFrame)->Arg(14)->Arg(44)->Arg(52)->Arg(70)->Unit(benchmark::kMillisecond);

// The dialogs over the home screen, by their number in the dialog table.
void BM_HomeDialogFrame(benchmark::State& state) { Run(state, 1, DialogType(state.range(0))); }
WV_BENCH(BM_HomeDialogFrame)
    ->ArgName("dialog")
    ->Arg(int(DialogType::Shop))
    ->Arg(int(DialogType::Setting))
    ->Arg(int(DialogType::DailyReward))
    ->Arg(int(DialogType::DailyChallenge))
    ->Arg(int(DialogType::BlackFridaySale))
    ->Arg(int(DialogType::ButterflyGardenDialog))
    ->Arg(int(DialogType::AchivementDialog))
    ->Arg(int(DialogType::CollectEvent))
    ->Arg(int(DialogType::LuckySpin))
    ->Arg(int(DialogType::piggyBankDialog))
    ->Arg(int(DialogType::VipDialog))
    ->Arg(int(DialogType::ProfileInfoDialog))
    ->Unit(benchmark::kMillisecond);

}  // namespace

WV_BENCHMARK_MAIN_WITH_FLOOR("BM_FullScreenCopy")
