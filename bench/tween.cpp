// Cost of one manager update with many live tweens, and of path sampling.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/tween/Tweens.h"

using namespace eng;

static void BM_UpdateFloatTweens(benchmark::State& state) {
    Tweens::Clear();
    // The tweens hold references to the elements of this vector, so it must not grow or shrink
    // while they live. It is sized once here, and the tweens are cleared at the end of the
    // function, before the vector is destroyed.
    std::vector<float> values(state.range(0));
    for (float& v : values)
        Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, 1.f, 1.f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
    // A fixed step of 1/60 s makes the tween work independent of how fast the loop runs.
    for (auto _ : state) Tweens::Update(1.f / 60, 1.f / 60);
    // Counting one item per tween and update makes the rates for 100 and 1,000 tweens comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Tweens::Clear();
}
BENCHMARK(BM_UpdateFloatTweens)->Arg(100)->Arg(1000);

static void BM_UpdateSequences(benchmark::State& state) {
    Tweens::Clear();
    std::vector<float> values(state.range(0));
    for (float& v : values) {
        auto get = [&v] { return v; };
        auto set = [&v](float x) { v = x; };
        // One round lasts 0.1 + 0.05 + 0.5 = 0.65 s, or 39 updates, of which about 9 move the
        // value and the rest fall in the pause.
        Tweens::Sequence(Tweens::To(get, set, 1.2f, 0.1f), Tweens::To(get, set, 1.f, 0.05f)).AppendInterval(0.5f).SetLoops(-1);
    }
    for (auto _ : state) Tweens::Update(1.f / 60, 1.f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Tweens::Clear();
}
BENCHMARK(BM_UpdateSequences)->Arg(100)->Arg(1000);

static void BM_UpdatePathTweens(benchmark::State& state) {
    Tweens::Clear();
    std::vector<Vec3> pos(state.range(0));
    for (Vec3& p : pos)
        Tweens::Path([&p] { return p; }, [&p](Vec3 v) { p = v; }, {{0, 0, 0}, {100, 300, 0}, {400, 900, 0}}, 0.6f).SetLoops(-1);
    for (auto _ : state) Tweens::Update(1.f / 60, 1.f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Tweens::Clear();
}
BENCHMARK(BM_UpdatePathTweens)->Arg(100);

BENCHMARK_MAIN();
