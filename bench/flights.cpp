// Per-frame cost of the scene utilities: frame-stepped value tweens and coin bursts in flight.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Systems.h"
#include "engine/audio/Audio.h"
#include "engine/tween/Tweens.h"
#include "foundation/MonoUtils.h"
#include "shell/MoveAcornAnim.h"

namespace {

MonoUtils* Fresh() {
    eng::Log::SetEcho(false);
    eng::Engine::Reset();
    eng::Tweens::Clear();
    eng::PrefStore::ResetForTests();
    eng::InstallSystems();
    eng::Audio::Init(eng::AudioMode::Silent);
    eng::Node* n = eng::Node::Create("MonoUtils");
    auto* u = n->AddComponent<MonoUtils>();
    u->acornAnim = eng::HandleOf(n->AddComponent<MoveAcornAnim>());
    return u;
}

// One frame with N value tweens running (each restarted when it ends).
void BM_ValueTweensFrame(benchmark::State& state) {
    MonoUtils* u = Fresh();
    float sink = 0;
    int n = int(state.range(0));
    for (int i = 0; i < n; ++i) u->ValueToByTime([&sink](float v) { sink += v; }, 0, 1, 1e9f);
    for (auto _ : state) eng::Engine::Instance().Step(1.f / 60);
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ValueTweensFrame)->Arg(10)->Arg(100)->Arg(1000);

// Starting a six-coin burst and stepping it to the credit (about 0.9 s of frames).
void BM_CoinBurst(benchmark::State& state) {
    MonoUtils* u = Fresh();
    for (auto _ : state) {
        u->MoveGoldAndUpdateUI({0, 0, 0}, 10, nullptr, false);
        eng::Engine::Instance().StepFrames(60);
    }
}
BENCHMARK(BM_CoinBurst);

}  // namespace

BENCHMARK_MAIN();
