// One headless frame of a tree of 2,000 objects with one updating component each, beside the
// floor: a plain loop calling the same virtual update of the same components over a vector, so
// both touch the same memory and the difference is what the frame loop adds (x_floor; goal: a
// frame within 1.3 times the plain loop).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/FloorRatio.h"
#include "engine/Engine.h"

namespace {
constexpr int kObjects = 2000;

// Makes Update callable from outside, still through the vtable.
struct Updatable : eng::Component {
    void Update() override = 0;
};
struct Mover final : Updatable {
    float x = 0;
    void Update() override { x += 0.5f; }
};

std::vector<Updatable*> BuildTree() {
    eng::Engine::Reset();
    std::vector<Updatable*> items;
    // 20 parents of 100 children: a realistic shallow UI tree.
    for (int p = 0; p < kObjects / 100; ++p) {
        eng::Node* parent = eng::Node::Create("group");
        for (int c = 0; c < 100; ++c) items.push_back(eng::Node::Create("item", parent)->AddComponent<Mover>());
    }
    return items;
}

void BM_PlainVirtualLoop(benchmark::State& state) {
    auto items = BuildTree();
    for (auto _ : state) {
        for (auto* it : items) it->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    eng::Engine::Reset();
}
WV_BENCH(BM_PlainVirtualLoop);

void BM_EngineFrame(benchmark::State& state) {
    BuildTree();
    auto& engine = eng::Engine::Instance();
    engine.Step(1.f / 60);
    for (auto _ : state) {
        engine.Step(1.f / 60);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    eng::Engine::Reset();
}
WV_BENCH(BM_EngineFrame);
// The frame's fixed cost: no objects at all.
void BM_EmptyEngineFrame(benchmark::State& state) {
    eng::Engine::Reset();
    auto& engine = eng::Engine::Instance();
    for (auto _ : state) engine.Step(1.f / 60);
}
WV_BENCH(BM_EmptyEngineFrame);
}  // namespace

WV_BENCHMARK_MAIN_WITH_FLOOR("BM_PlainVirtualLoop")
