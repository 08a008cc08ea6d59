// A whole app frame as the game binary draws it, at 720x1280 on the software renderer offscreen:
// an object tree of 300 images and 100 texts (10 of which change every frame) walked into a draw
// list and rendered, beside an empty frame (clear and present) in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"

namespace {
constexpr int kW = 720, kH = 1280;

struct Fixture {
    std::unique_ptr<eng::Window> window = eng::Window::Offscreen(kW, kH);
    eng::Renderer renderer{window->Sdl()};
    eng::DrawList list;
};

// Images on a 640x1136 canvas: half sprites, half panels in a few colours (sliced sprites, or
// plain colour rects); the first ten texts are counters.
std::vector<eng::Text*> BuildTree(bool slicedPanels = true) {
    static const char* kSprites[] = {"coin", "star", "heart", "gift", "lock", "bulb", "gear", "check", "circle", "ring"};
    eng::Engine::Reset();
    eng::UiSystem::Install();
    eng::Screen::SetSize(kW, kH);
    eng::Node* root = eng::Node::Create("Canvas");
    root->AddComponent<eng::Canvas>();
    root->AddComponent<eng::CanvasScaler>();
    for (int i = 0; i < 300; ++i) {
        eng::Node* n = eng::Node::Create("Image" + std::to_string(i), root);
        n->anchorMin = n->anchorMax = {0, 1};
        n->pivot = {0, 1};
        n->anchoredPosition = {float((i * 89) % 540), -float((i * 47) % 1030)};
        auto* img = n->AddComponent<eng::Image>();
        if (i % 2 == 0) {
            float s = 36.f + (i % 5) * 10;
            n->sizeDelta = {s, s};
            img->sprite = kSprites[i % 10];
        } else {
            n->sizeDelta = {54.f + (i % 7) * 18, 36.f + (i % 3) * 18};
            if (slicedPanels) {
                img->sprite = "panel_small";
                img->type = eng::Image::Type::Sliced;
            }
            img->color = eng::Color::FromRGBA8(200, uint8_t(120 + i % 100), 80, i % 3 == 0 ? 200 : 255);
        }
    }
    std::vector<eng::Text*> texts;
    for (int i = 0; i < 100; ++i) {
        eng::Node* n = eng::Node::Create("Text" + std::to_string(i), root);
        n->anchorMin = n->anchorMax = {0, 1};
        n->pivot = {0, 1};
        n->anchoredPosition = {float((i * 113) % 440), -float((i * 61) % 1080)};
        n->sizeDelta = {200, 54};
        auto* t = n->AddComponent<eng::Text>();
        t->text = i % 2 ? "Très bien ! Niveau " + std::to_string(i) : "Größer: Stufe " + std::to_string(i);
        t->fontSize = 20.f + (i % 4) * 5;
        t->alignment = eng::TextAnchor::MiddleCenter;
        texts.push_back(t);
    }
    eng::UiSystem::Refresh();
    return texts;
}

void Frame(Fixture& f) {
    eng::UiRenderer::DrawFrame(f.renderer, f.list);
    f.renderer.EndFrame();
}

void BM_AppEmptyFrame(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        f.renderer.BeginFrame(eng::Color::Black());
        f.renderer.EndFrame();
    }
}
BENCHMARK(BM_AppEmptyFrame)->Unit(benchmark::kMillisecond);

void BM_AppTreeFrame300Images100Texts(benchmark::State& state) {
    Fixture f;
    std::vector<eng::Text*> texts = BuildTree(state.range(0) == 0);
    Frame(f);  // warm: the steady texts are cached, as in play
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < 10; ++i) texts[size_t(i)]->text = "Score " + std::to_string(frame * 10 + i);
        Frame(f);
    }
    state.counters["commands"] = double(f.list.Size());
    eng::Engine::Reset();
}
// Arg 0: panels are sliced sprites; 1: plain colour rects.
BENCHMARK(BM_AppTreeFrame300Images100Texts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same tree with only the walk into the draw list (no pixels), to split the cost.
void BM_AppTreeWalkOnly(benchmark::State& state) {
    BuildTree();
    eng::DrawList list;
    for (auto _ : state) {
        eng::UiRenderer::BuildFrame(list);
        benchmark::DoNotOptimize(list.Size());
    }
    eng::Engine::Reset();
}
BENCHMARK(BM_AppTreeWalkOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
