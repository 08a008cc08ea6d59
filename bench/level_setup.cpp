// The gameplay controller's level set-up (choice, asset load, wheel and board hand-over, header)
// from level to level on one controller, as after every win.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Systems.h"
#include "engine/input/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/world/Camera.h"
#include "foundation/ConfigController.h"
#include "level/MainController.h"
#include "puzzle/LevelPacks.h"
#include "puzzle/WheelView.h"
#include "puzzle/WordListController.h"
#include "puzzle/WordRegion.h"

namespace {

// The constructor resets process-wide state (engine, preferences, config cursor, tweens) before it
// creates any node, so every World starts alike whatever ran before it. The main controller is
// created last, when the config, word list, camera, canvas, wheel and word region nodes are in
// place. The one frame stepped at the end comes before the timed loop, so first-frame work is not
// counted.
struct World {
    MainController* main = nullptr;
    World() {
        eng::Log::SetEcho(false);
        eng::Engine::Reset();
        eng::PrefStore::ResetForTests();
        ConfigController::ResetCursorCache();
        eng::Tweens::Clear();
        eng::InstallSystems();
        eng::Screen::SetSize(720, 1280);
        LevelPacks::Register();
        eng::Node* game = eng::Node::Create("GameManager");
        game->AddComponent<ConfigController>();
        game->AddComponent<WordListController>();
        auto* camera = eng::Node::Create("Main Camera")->AddComponent<eng::Camera>();
        camera->orthographicSize = 6.4f;
        eng::Node* canvas = eng::Node::Create("GameCanvas");
        auto* c = canvas->AddComponent<eng::Canvas>();
        c->renderMode = eng::RenderMode::ScreenSpaceCamera;
        c->worldCamera = eng::HandleOf(camera);
        canvas->AddComponent<eng::CanvasScaler>()->matchWidthOrHeight = 1;
        c->UpdateRootTransform();
        WheelView::Build(canvas);
        eng::Node::Create("WordRegion", canvas)->AddComponent<WordRegion>();
        main = eng::Node::Create("MainController")->AddComponent<MainController>();
        eng::Engine::Instance().StepFrames(1);
    }
    // The benchmark library may call the function several times with different iteration counts,
    // and each call builds and tears down its own World.
    ~World() {
        eng::Engine::Reset();
        eng::Tweens::Clear();
    }
};

void BM_LevelSetUp(benchmark::State& state) {
    World w;
    int i = 0;
    for (auto _ : state) {
        // 37 shares no factor with 2000, so the walk visits all 2000 indices before it repeats,
        // jumping about instead of going level by level: 0, 37, 74 and so on, with i = 55 giving
        // 2035 % 2000 = 35.
        int index = (i++ * 37) % 2000;
        // The index is split as 15 sub-worlds of 10 levels to a world, 150 levels in all. Index
        // 333 becomes world 2, sub-world 33 % 15 = 3, level 3; the highest, 1999, becomes world
        // 13, sub-world 4, level 9.
        ConfigController::CurrentWorld(index / 150);
        ConfigController::CurrentSubWorld(index / 10 % 15);
        ConfigController::CurrentLevel(index % 10);
        w.main->InitStart();
        benchmark::DoNotOptimize(w.main->listAnswers.size());
        state.PauseTiming();
        // The delays and pop-ins of the level before never run; one frame sweeps what it removed.
        w.main->StopAllRoutines();
        eng::Tweens::Clear();
        eng::Engine::Instance().StepFrames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelSetUp);

}  // namespace

BENCHMARK_MAIN();
