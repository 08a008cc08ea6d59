// Cost of the UI per frame on a busy screen (300 images, 100 texts over 20 panels): the canvas
// and layout refresh, building the draw list, and one pointer hit test.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/input/Screen.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"

namespace {
// Resets the engine and builds the whole tree anew, so each benchmark below starts from the same
// screen. 20 panels with 15 images and 5 texts each give the 300 images and 100 texts.
void BuildScreen() {
    eng::Engine::Reset();
    eng::Screen::SetSize(720, 1280);
    eng::Node* root = eng::Node::Create("Canvas");
    root->AddComponent<eng::Canvas>();
    root->AddComponent<eng::CanvasScaler>();
    for (int p = 0; p < 20; ++p) {
        eng::Node* panel = eng::Node::Create("Panel" + std::to_string(p), root);
        // Panels form four columns and five rows centred on the canvas. The row needs the integer
        // division inside the cast: p = 6 is column 2, row 1, so x = 75 and y = -200.
        panel->anchoredPosition = {float(p % 4) * 150 - 225, float(p / 4) * 200 - 400};
        panel->sizeDelta = {140, 190};
        for (int i = 0; i < 15; ++i) {
            eng::Node* img = eng::Node::Create("Image", panel);
            img->sizeDelta = {40, 40};
            // Three columns by five rows around the panel's centre; i = 7 is column 1, row 2 and
            // lands at 0, 0. Rows are 35 apart and images 40 high, so neighbouring rows overlap by
            // 5.
            img->anchoredPosition = {float(i % 3) * 45 - 45, float(i / 3) * 35 - 70};
            img->AddComponent<eng::Image>()->sprite = i % 2 ? "circle" : "";
        }
        for (int i = 0; i < 5; ++i) {
            eng::Node* t = eng::Node::Create("Text", panel);
            t->sizeDelta = {130, 30};
            // The numbers run from 0 to 99 without repeats, so no two texts are equal: p = 3 and i
            // = 2 give 17.
            t->AddComponent<eng::Text>()->text = "Level " + std::to_string(p * 5 + i);
        }
    }
    // Brings the new tree up to date once, because the draw list and hit test benchmarks do not
    // refresh it themselves.
    eng::UiSystem::Refresh();
}
}  // namespace

// Nothing changes between the rounds, so this is the cost of refreshing a tree that stays the
// same.
static void BM_UiRefresh(benchmark::State& state) {
    BuildScreen();
    for (auto _ : state) eng::UiSystem::Refresh();
}
BENCHMARK(BM_UiRefresh)->Unit(benchmark::kMicrosecond);

// No window or renderer is created, so no pixels are drawn in this time.
static void BM_UiBuildFrame(benchmark::State& state) {
    BuildScreen();
    eng::DrawList list;
    for (auto _ : state) {
        eng::UiRenderer::BuildFrame(list);
        benchmark::DoNotOptimize(list.Size());
    }
}
BENCHMARK(BM_UiBuildFrame)->Unit(benchmark::kMicrosecond);

static void BM_UiHitTest(benchmark::State& state) {
    // The point is the middle of the 720x1280 screen.
    BuildScreen();
    for (auto _ : state) benchmark::DoNotOptimize(eng::EventSystem::RaycastTop({360, 640}));
}
BENCHMARK(BM_UiHitTest)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
