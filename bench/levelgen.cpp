// Level content: generating the whole main and daily set, and checking the shipped packs.
#include <benchmark/benchmark.h>

#include <thread>

#include "engine/Log.h"
#include "puzzle/LevelPacks.h"
#include "tools/levelgen/Generator.h"
#include "tools/levels/Checker.h"

namespace {

// The pool is loaded on the first call and shared by all later ones. A failed load is printed and
// leaves an empty pool, which is then kept: the static is initialised once, so there is no second
// try.
const levelgen::Pool& Pool() {
    static levelgen::Pool pool = [] {
        std::string error;
        auto p = levelgen::LoadPool({"/usr/share/dict/american-english-small", WV_ASSETS_GEN "/dictionary.db",
                                     WV_ASSETS_SRC "/wordlists/blocklist.txt"},
                                    error);
        if (!p) std::fprintf(stderr, "bench_levelgen: %s\n", error.c_str());
        return p ? *p : levelgen::Pool{};
    }();
    return pool;
}

void BM_GenerateAll(benchmark::State& state) {
    int threads = int(state.range(0));
    for (auto _ : state) {
        auto out = levelgen::GenerateAll(Pool(), threads);
        benchmark::DoNotOptimize(out.main.data());
    }
    // This total comes from the generator's constants; it is not counted from the result.
    state.counters["levels"] = levelgen::MAIN_LEVELS + levelgen::DAILY_LEVELS + levelgen::VIP_LEVELS;
}
// The argument is the thread count handed to the generator. Wall time is used because the CPU time
// of the main thread would miss work done on other threads. Three fixed iterations keep the
// library from choosing its own count.
BENCHMARK(BM_GenerateAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_CheckShipped(benchmark::State& state) {
    eng::Log::SetMinLevel(eng::LogLevel::Warning);
    LevelPacks::Register();
    std::string error;
    auto dict = levelcheck::LoadDictionary(WV_ASSETS_GEN "/dictionary.db", WV_ASSETS_SRC "/wordlists/blocklist.txt", error);
    // Without a dictionary there is nothing to check against, so the error text becomes the
    // benchmark's result and the function returns before the timed loop.
    if (!dict) {
        state.SkipWithError(error.c_str());
        return;
    }
    int invalid = 0;
    for (auto _ : state) {
        LevelPacks::ClearCache();  // read the packs from disk every time
        auto r = levelcheck::CheckAll(levelcheck::MAIN_LEVELS, levelcheck::DAILY_LEVELS, levelcheck::VIP_LEVELS, *dict,
                                      int(state.range(0)));
        // Each round overwrites the count, so the counter below shows the last round's invalid
        // levels, not a sum over the rounds.
        invalid = r.invalidLevels;
    }
    state.counters["invalid"] = invalid;
}
BENCHMARK(BM_CheckShipped)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
