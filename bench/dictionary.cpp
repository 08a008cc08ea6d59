// The dictionary look-up that every released swipe makes, on the built database: a hit, a miss,
// and the new-word check of an already found word.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/PrefStore.h"
#include "puzzle/DictionaryManager.h"

namespace {

struct World {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "wv_bench_dictionary";
    DictionaryManager* dm = nullptr;
    World() {
        eng::Log::SetEcho(false);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        eng::Files::SetDataDir(dir);
        eng::PrefStore::ResetForTests();
        eng::Engine::Reset();
        dm = eng::Node::Create("Dictionary")->AddComponent<DictionaryManager>();
        dm->Init();
        bool claim = false;
        dm->CheckExtraWordByLanguage("cat", claim);
        eng::MainThread::WaitForTasks();
    }
    ~World() {
        eng::Engine::Reset();
        std::filesystem::remove_all(dir);
    }
};

World& Shared() {
    static World w;
    return w;
}

void BM_LookUpHit(benchmark::State& state) {
    auto* dm = Shared().dm;
    for (auto _ : state) benchmark::DoNotOptimize(dm->CheckContainDictionaryByLanguage("HOUSE"));
}
BENCHMARK(BM_LookUpHit);

void BM_LookUpMiss(benchmark::State& state) {
    auto* dm = Shared().dm;
    for (auto _ : state) benchmark::DoNotOptimize(dm->CheckContainDictionaryByLanguage("QZXW"));
}
BENCHMARK(BM_LookUpMiss);

void BM_NewWordCheckOfAFoundWord(benchmark::State& state) {
    auto* dm = Shared().dm;
    for (auto _ : state) {
        bool claim = false;
        dm->CheckExtraWordByLanguage("CAT", claim);
        benchmark::DoNotOptimize(claim);
    }
}
BENCHMARK(BM_NewWordCheckOfAFoundWord);

}  // namespace

BENCHMARK_MAIN();
