// Draw list order and state, window event translation and the --size form.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

using namespace eng;

// Builds draw lists and reads back their keys, order and captured state, passes hand-made SDL
// events through Window::Translate, and opens windows offscreen and for real. Lists and event
// translation are checked as plain data, with no window or renderer. The last test joins the
// parts: a list goes through a Renderer onto an opened window and is judged by the pixels read
// back, then a queued event is polled from that window.
TEST(DrawList, SortsByLayerThenOrderThenSubmission) {
    DrawList list;
    struct Add {
        int layer, order;
    };
    const std::vector<Add> adds = {{1, 0}, {0, 5}, {0, -2}, {1, 0}, {-1, 100}, {0, 5}};
    for (auto [layer, order] : adds) {
        list.SetSort(layer, order);
        list.AddRect({0, 0, 1, 1}, Color::White());
    }
    // Entry 4 leads by its layer of -1 despite order 100. In layer 0, entry 2 (order -2) precedes
    // 1 and 5, whose tie falls to submission order, as it does for 0 and 3 in layer 1.
    EXPECT_EQ(list.SortedOrder(), (std::vector<size_t>{4, 2, 1, 5, 0, 3}));
    list.Sort();
    // Strictly less, not equal: the sequence keeps keys distinct even when layer and order tie.
    for (size_t i = 1; i < list.Size(); ++i) EXPECT_LT(list.Commands()[i - 1].key, list.Commands()[i].key);
    // Explicit keys keep their layer and order but still get a fresh sequence.
    list.Add(FillRect{}, Affine{}, SortKey{-5, 0, 999});
    // The six rects took sequences 0 to 5, so the 999 passed in becomes 6.
    EXPECT_EQ(list.Commands().back().key, (SortKey{-5, 0, 6}));
    // Appending keeps the other list's layers but draws it after equal keys of this one.
    DrawList ui;
    ui.SetSort(-5, 0);
    ui.AddRect({}, {});
    list.Append(ui);
    EXPECT_EQ(list.Commands().back().key, (SortKey{-5, 0, 7}));
    // SortedOrder gives positions in Commands(): 6 and 7 tie on layer and order, and the lower
    // sequence wins.
    EXPECT_EQ(list.SortedOrder().front(), 6u);
    list.Clear();
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.AddRect({}, {}).key.sequence, 0u);
}

TEST(DrawList, CommandsCarryTheCurrentTransformAndClip) {
    DrawList list;
    auto t = Affine::TRS({10, 20}, 30, {2, 2});
    list.SetTransform(t);
    list.SetClip(Rect{1, 2, 3, 4});
    list.AddCircle({0, 0}, 5, Color::White());
    // Each command keeps the state set when it was added, so this must not clear the circle's
    // clip.
    list.SetClip(std::nullopt);
    list.AddText("x", {0, 0, 10, 10}, TextStyle{});
    const auto& c = list.Commands();
    EXPECT_EQ(c[0].transform.tx, 10);
    EXPECT_EQ(c[0].clip, (Rect{1, 2, 3, 4}));
    EXPECT_FALSE(c[1].clip.has_value());
    EXPECT_TRUE(std::holds_alternative<Ellipse>(c[0].payload));
    EXPECT_EQ(std::get<TextRun>(c[1].payload).text, "x");
}

TEST(Window, TranslatesMouseTouchKeysAndQuit) {
    InputEvents out;
    const Vec2 scale{2, 2}, size{720, 1280};
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    Window::Translate(e, scale, size, out);
    e.button.which = SDL_TOUCH_MOUSEID;  // SDL's copy of a touch: the finger event already counts
    Window::Translate(e, scale, size, out);
    // SDL_Event is a union, so without the reset the touch id in `which` would carry over into the
    // motion event.
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 11;
    e.motion.y = 21;
    Window::Translate(e, scale, size, out);
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_RIGHT;  // only the left button points
    Window::Translate(e, scale, size, out);
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 0;
    e.tfinger.x = .5f;
    e.tfinger.y = .25f;
    Window::Translate(e, scale, size, out);
    e.type = SDL_FINGERUP;
    Window::Translate(e, scale, size, out);

    using T = PointerEvent::Type;
    // Mouse places are multiplied by scale (10,20 gives 20,40), finger fractions by size (.5 of
    // 720 is 360, .25 of 1280 is 320). Finger 0 reports id 1, apart from the mouse's 0.
    EXPECT_EQ(out.pointer, (std::vector<PointerEvent>{
                               {T::Down, 20, 40, 0}, {T::Move, 22, 42, 0}, {T::Down, 360, 320, 1}, {T::Up, 360, 320, 1}}));

    for (auto [key, repeat] : {std::pair{SDLK_ESCAPE, 0}, {SDLK_AC_BACK, 0}, {SDLK_a, 0}, {SDLK_a, 1}, {SDLK_RETURN, 0}}) {
        e = {};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.repeat = static_cast<Uint8>(repeat);
        Window::Translate(e, scale, size, out);
    }
    // Five presses leave four names: the back key counts as escape and the repeated "a" is
    // dropped.
    EXPECT_EQ(out.keys, (std::vector<std::string>{"escape", "escape", "a", "return"}));
    EXPECT_FALSE(out.quit);
    e = {};
    e.type = SDL_QUIT;
    Window::Translate(e, scale, size, out);
    EXPECT_TRUE(out.quit);
}

TEST(Window, ParsesSizeOption) {
    int w = 0, h = 0;
    EXPECT_TRUE(Window::ParseSize("720x1280", w, h));
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 1280);
    for (const char* bad : {"", "720", "x1280", "720x", "720x1280x3", "-720x1280", "10x10", "99999x100", "720 x1280"}) {
        // A marker value, to show that a refused size leaves the width untouched. "10x10" and
        // "99999x100" are well formed but still refused.
        w = h = 1;
        EXPECT_FALSE(Window::ParseSize(bad, w, h)) << bad;
        EXPECT_EQ(w, 1) << bad;
    }
}

TEST(Window, OffscreenHasTheAskedSizeAndNoEvents) {
    auto w = Window::Offscreen(64, 32);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->IsOffscreen());
    EXPECT_EQ(w->Size(), (Vec2{64, 32}));
    InputEvents ev;
    w->PollEvents(ev);
    EXPECT_TRUE(ev.pointer.empty());
    EXPECT_FALSE(Window::Offscreen(0, 10));
}

// Under SDL's offscreen video driver (as the tests run) a real window can be opened without a display.
TEST(Window, OpensARealWindowWhenVideoIsAvailable) {
    Window::Options o;
    o.width = 96;
    o.height = 64;
    o.vsync = false;
    // The software renderer on the window surface: no GL driver needed (drivers differ per machine).
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    auto w = Window::Open(o);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    if (!w) GTEST_SKIP() << "no video driver here";
    EXPECT_FALSE(w->IsOffscreen());
    EXPECT_EQ(w->Size(), (Vec2{96, 64}));
    {
        // The inner scope ends the Renderer before w.reset() takes away the window it draws
        // through.
        Renderer r(w->Sdl());
        DrawList list;
        list.AddRounded({10, 10, 40, 30}, 8, {1, 0, 0, 1});
        list.SetTransform(Affine::TRS({70, 32}, 30, {1, 1}));
        // Centred on the local origin, so turning it leaves its middle at (70, 32), the pixel read
        // below.
        list.AddRounded({-15, -15, 30, 30}, 6, {0, 1, 0, 1});
        TextStyle st;
        st.fontSize = 14;
        list.SetTransform({});
        // A letter outside ASCII; its box starts at y 44, below both pixels read, so the checks
        // don't depend on the font.
        list.AddText("Öl", {0, 44, 96, 20}, st);
        r.BeginFrame(Color::Black());
        r.Draw(list);
        EXPECT_EQ(r.ReadPixel(30, 25), Color(1, 0, 0, 1));
        EXPECT_EQ(r.ReadPixel(70, 32), Color(0, 1, 0, 1));
        r.EndFrame();
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    InputEvents ev;
    w->PollEvents(ev);
    EXPECT_TRUE(ev.quit);
    w->Pace();
    w->Pace();  // two paced frames: returns after about a frame, never hangs
    // The window goes before the video subsystem it lives in is shut down.
    w.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}
