// Frame cost of the software renderer at 720x1280, offscreen: an empty frame (clear and
// present) beside a busy UI frame of 300 images and 100 texts, 10 of which change every frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "tests/render/SampleScene.h"

using namespace eng;

namespace {

constexpr int kW = 720, kH = 1280;

// The order of the members matters: the renderer is built from the window's handle, so the window
// must be declared first. Destruction runs in reverse, so the renderer goes before the window it
// draws to.
struct Fixture {
    std::unique_ptr<Window> window = Window::Offscreen(kW, kH);
    Renderer renderer{window->Sdl()};
};

// Rounded rects: two in three opaque (panels and buttons mostly are), or all translucent.
void BuildBusyFrame(DrawList& list, SpriteRegistry& sprites, int frame, bool allTranslucent) {
    static const char* kSprites[] = {"coin", "star", "heart", "gift", "lock", "bulb", "gear", "check", "circle", "panel_small"};
    list.SetSort(0, 0);
    list.Add(Gradient{{0, 0, kW, kH}, Color::FromRGBA8(40, 50, 110), Color::FromRGBA8(90, 40, 120), true});
    for (int i = 0; i < 300; ++i) {
        // Places and sizes come from i alone, so the shapes stay the same in every frame and every
        // run. For i = 7, x is 679 % 600 = 79 and y is 371. An image is at most 40 + 4 * 12 = 88
        // wide, so the margin of 120 keeps it on the screen.
        float x = static_cast<float>((i * 97) % (kW - 120)), y = static_cast<float>((i * 53) % (kH - 120));
        if (i % 2 == 0) {
            float s = 40.f + (i % 5) * 12;
            list.AddImage(sprites.Get(kSprites[i % 10]), {x, y, s, s});
        } else {
            // Rounded rects take the odd values of i, 150 in all. In the mixed case the 50 of them
            // divisible by 3 get alpha 200 and the other 100 are opaque.
            list.AddRounded({x, y, 60.f + (i % 7) * 20, 40.f + (i % 3) * 20}, 12.f + (i % 4) * 4,
                            Color::FromRGBA8(200, 120 + i % 100, 80, allTranslucent || i % 3 == 0 ? 200 : 255));
        }
    }
    TextStyle st;
    st.color = Color::White();
    st.hAlign = HAlign::Center;
    st.vAlign = VAlign::Middle;
    for (int i = 0; i < 100; ++i) {
        st.fontSize = 22.f + (i % 4) * 6;
        st.bold = i % 3 == 0;
        // The box is 220 by 60, and the remainders stop just short of 500 and 1220, so every text
        // box lies within the screen.
        float x = static_cast<float>((i * 131) % (kW - 220)), y = static_cast<float>((i * 71) % (kH - 60));
        // Ten counters per frame with steps of ten between frames means no number comes back:
        // frame 2 shows 20 to 29, frame 3 shows 30 to 39. A text cached for an earlier frame
        // therefore never serves a counter. The other 90 texts depend only on i.
        std::string text = i < 10 ? "Score " + std::to_string(frame * 10 + i)  // changes every frame
                                  : (i % 2 ? "Très bien ! Niveau " : "Größer: Stufe ") + std::to_string(i);
        list.AddText(std::move(text), {x, y, 220, 60}, st);
    }
}

// The baseline to subtract from the other frame times, since they too pay for clearing and
// presenting.
void BM_EmptyFrame(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        f.renderer.BeginFrame(Color::Black());
        f.renderer.EndFrame();
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

void BM_Frame300Images100Texts(benchmark::State& state) {
    Fixture f;
    DrawList list;
    int frame = 0;
    BuildBusyFrame(list, f.renderer.Sprites(), frame, state.range(0) == 1);  // warm: the 90 steady texts are cached, as in play
    f.renderer.BeginFrame();
    f.renderer.Draw(list);
    f.renderer.EndFrame();
    for (auto _ : state) {
        // BuildBusyFrame only adds to the list, so without clearing, the commands of earlier
        // frames would pile up and be drawn again. Rebuilding the list is part of the measured
        // time.
        list.Clear();
        BuildBusyFrame(list, f.renderer.Sprites(), ++frame, state.range(0) == 1);
        f.renderer.BeginFrame(Color::Black());
        f.renderer.Draw(list);
        f.renderer.EndFrame();
    }
    // The list was cleared in each round, so this is the command count of the last frame alone.
    state.counters["commands"] = static_cast<double>(list.Size());
    state.counters["cachedTexts"] = static_cast<double>(f.renderer.Texts().Size());
}
// Arg 0: mixed opacity; 1: every rounded rect translucent.
BENCHMARK(BM_Frame300Images100Texts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The scene is built once before the loop, so unlike the busy frame this times drawing only, with
// the same list each time.
void BM_SampleScene(benchmark::State& state) {
    Fixture f;
    DrawList list;
    rendertest::BuildSampleScene(list, f.renderer.Sprites(), kW, kH);
    for (auto _ : state) {
        f.renderer.BeginFrame(Color::Black());
        f.renderer.Draw(list);
        f.renderer.EndFrame();
    }
}
BENCHMARK(BM_SampleScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
