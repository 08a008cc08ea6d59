// The crossword board: building a level's cells from its asset (with the pool warm, as from
// level to level), and the word check of a wrong word.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Systems.h"
#include "engine/tween/Tweens.h"
#include "foundation/ConfigController.h"
#include "foundation/UiKit.h"
#include "level/MainController.h"
#include "puzzle/GameLevel.h"
#include "puzzle/LevelPacks.h"
#include "puzzle/WordRegion.h"

namespace {

// One engine world per benchmark function: whatever an earlier one left is reset, the controllers
// are added before the board, and one frame is stepped before the first level is loaded.
struct World {
    WordRegion* board = nullptr;
    std::vector<GameLevel> levels;
    World() {
        eng::Log::SetEcho(false);
        eng::Engine::Reset();
        eng::PrefStore::ResetForTests();
        eng::Tweens::Clear();
        eng::InstallSystems();
        eng::Node::Create("GameManager")->AddComponent<ConfigController>();
        eng::Node::Create("Gameplay")->AddComponent<MainController>();
        eng::Node* canvas = eng::Node::Create("Canvas");
        UiKit::MakeCanvas(*canvas, "UI", 0, 0.f);
        board = eng::Node::Create("WordRegion", canvas)->AddComponent<WordRegion>();
        eng::Engine::Instance().StepFrames(1);
        LevelPacks::Register();
        // An index splits into 150 levels a world and 10 a sub-world: 140 gives
        // World_0/SubWorld_14/Level_0, 1200 gives World_8/SubWorld_0/Level_0. A level that does
        // not load is left out.
        for (int i : {0, 40, 140, 1200, 9000})
            if (auto lv = GameLevel::Load("English/World_" + std::to_string(i / 150) + "/SubWorld_" +
                                          std::to_string(i / 10 % 15) + "/Level_" + std::to_string(i % 10)))
                levels.push_back(*lv);
    }
    ~World() {
        eng::Engine::Reset();
        eng::Tweens::Clear();
    }
};

void BM_BoardLoad(benchmark::State& state) {
    World w;
    size_t i = 0, cells = 0;
    for (auto _ : state) {
        // The levels take turns, so a board is mostly rebuilt from a different one, and the time
        // is an average over their sizes, which cells/load puts in proportion.
        const GameLevel& lv = w.levels[i++ % w.levels.size()];
        w.board->Load(lv, false, false);
        cells += size_t(w.board->CellCount());
        eng::Tweens::Clear();  // the pop-in of the level before never runs
    }
    state.counters["cells/load"] = benchmark::Counter(double(cells) / double(state.iterations()));
}
BENCHMARK(BM_BoardLoad);

void BM_CheckAnswerWrongWord(benchmark::State& state) {
    World w;
    w.board->Load(w.levels.back(), false, false);
    // Moves the world on by 1.5 s after the load, outside the timed loop.
    eng::Engine::Instance().StepSeconds(1.5f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.board->CheckAnswer("QXZW"));
        // Tweens a check may start are dropped, so they cannot pile up over the iterations.
        eng::Tweens::Clear();
    }
}
BENCHMARK(BM_CheckAnswerWrongWord);

}  // namespace

BENCHMARK_MAIN();
