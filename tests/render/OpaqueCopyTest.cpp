// Pictures whose middle is opaque are copied there without blending: the middle found, and the
// same pixels on screen as one blended copy gives; windows of pictures copied straight from their
// pixels as SDL copies them; screenshots written by our own PNG writer.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

#include "engine/render/OpaqueInterior.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

using namespace eng;

namespace {

// A w x h picture whose alpha is alpha(x, y); colours vary so copies can be told apart.
SpriteImage Picture(int w, int h, const std::function<uint8_t(int, int)>& alpha) {
    SpriteImage img;
    img.width = w;
    img.height = h;
    img.rgba.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &img.rgba[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(x * 7), p[1] = uint8_t(y * 5), p[2] = uint8_t(x ^ y), p[3] = alpha(x, y);
        }
    return img;
}

// Alpha of a rounded rectangle of corner radius r, with a soft one-pixel edge.
std::function<uint8_t(int, int)> Rounded(int w, int h, int r) {
    return [=](int x, int y) -> uint8_t {
        float cx = std::clamp(x + .5f, float(r), float(w - r)), cy = std::clamp(y + .5f, float(r), float(h - r));
        float d = std::hypot(x + .5f - cx, y + .5f - cy) - (r - 1);
        return d <= 0 ? 255 : d >= 1 ? 0 : uint8_t(255 * (1 - d));
    };
}

bool AllOpaque(const SpriteImage& img, const PixelRect& r) {
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (img.rgba[(size_t(y) * img.width + x) * 4 + 3] != 255) return false;
    return true;
}

}  // namespace

TEST(OpaqueInterior, IsTheLargestOpaqueMiddleTheShapeAllows) {
    struct Case {
        const char* what;
        SpriteImage img;
        long long minArea, maxArea;
    };
    const Case cases[] = {
        {"opaque all over", Picture(64, 40, [](int, int) { return uint8_t(255); }), 64 * 40, 64 * 40},
        {"rounded panel", Picture(200, 120, Rounded(200, 120, 20)), 180 * 100, 200 * 120},
        {"clear middle (a ring)", Picture(60, 60, [](int x, int y) { return uint8_t(std::hypot(x - 30, y - 30) < 10 ? 0 : 255); }), 0, 0},
        {"one translucent pixel in the middle", Picture(40, 40, [](int x, int y) { return uint8_t(x == 20 && y == 20 ? 254 : 255); }), 0, 0},
        {"a plus: the wider arm wins", Picture(90, 30, [](int x, int y) { return uint8_t(y >= 10 && y < 20 ? 255 : x >= 40 && x < 50 ? 255 : 0); }), 90 * 10, 90 * 10},
        {"clear all over", Picture(8, 8, [](int, int) { return uint8_t(0); }), 0, 0},
    };
    for (const Case& c : cases) {
        PixelRect r = OpaqueInterior(c.img);
        EXPECT_GE(r.Area(), c.minArea) << c.what;
        EXPECT_LE(r.Area(), c.maxArea) << c.what;
        if (!r.Empty()) {
            EXPECT_TRUE(AllOpaque(c.img, r)) << c.what << ": a clear or translucent pixel inside";
        }
        EXPECT_GE(r.x, 0) << c.what;
        EXPECT_LE(r.x + r.w, c.img.width) << c.what;
    }
}

// The renderer copies the middle of a picture shown at its own size without blending and blends
// its rim; a mirrored copy of the same (symmetric) picture is one blended copy. On a patterned
// ground, in full and in a translucent tint, both must leave the same pixels.
TEST(OpaqueInterior, ASplitCopyLeavesTheSamePixelsAsOneBlendedCopy) {
    const int w = 120, h = 80;
    auto window = Window::Offscreen(w + 20, h + 20);
    ASSERT_TRUE(window);
    SpriteRegistry sprites;
    SpriteImage panel = Picture(w, h, Rounded(w, h, 16));
    for (int y = 0; y < h; ++y)  // mirror the colours too
        for (int x = w / 2; x < w; ++x)
            std::copy_n(&panel.rgba[(size_t(y) * w + (w - 1 - x)) * 4], 3, &panel.rgba[(size_t(y) * w + x) * 4]);
    SpriteId id = sprites.Add("test_panel", panel);
    Renderer renderer(window->Sdl(), sprites);
    auto draw = [&](bool mirrored, Color tint) {
        DrawList list;
        for (int i = 0; i < 14; ++i) list.AddRect({float(i * 10), 0, 5, float(h + 20)}, {i % 2 ? 1.f : 0.f, .5f, i / 14.f, 1});
        list.SetTransform(Affine::TRS({10, 10}, 0, {1, 1}));
        list.Add(eng::Sprite{id, {0, 0, float(w), float(h)}, tint, false, 1, mirrored});
        renderer.BeginFrame(Color::Black());
        renderer.Draw(list);
        std::vector<uint8_t> px(size_t(w + 20) * (h + 20) * 4);
        EXPECT_TRUE(renderer.ReadPixels(0, 0, w + 20, h + 20, px.data()));
        renderer.EndFrame(false);
        return px;
    };
    for (Color tint : {Color::White(), Color(1, .5f, .8f, 1), Color(1, 1, 1, .6f)}) {
        auto split = draw(false, tint), whole = draw(true, tint);
        EXPECT_EQ(split, whole) << "tint alpha " << tint.a;
    }
}

// A window of a picture shown at its own size is copied straight from the picture's pixels; the
// mirrored window of a symmetric picture is SDL's own copy. Plain, tinted and fading, at whole and
// fractional places (the copy lands where SDL puts it), partly off the screen.
TEST(OpaqueInterior, AWindowOfAPictureLeavesTheSamePixelsAsSdlsCopy) {
    const int w = 64, h = 30;
    auto window = Window::Offscreen(w + 20, h + 20);
    ASSERT_TRUE(window);
    SpriteRegistry sprites;
    SpriteImage picture = Picture(w, h, [](int x, int y) { return uint8_t((x * 37 + y * 11) % 256); });
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x) {
            uint8_t* to = &picture.rgba[(size_t(y) * w + x) * 4];
            std::copy_n(&picture.rgba[(size_t(y) * w + (w - 1 - x)) * 4], 4, to);
        }
    SpriteId id = sprites.Add("test_window", picture);
    Renderer renderer(window->Sdl(), sprites);
    auto draw = [&](bool mirrored, Color tint, Vec2 at) {
        DrawList list;
        for (int i = 0; i < 17; ++i) list.AddRect({float(i * 5), 0, 3, float(h + 20)}, {i % 2 ? 1.f : 0.f, .3f, i / 17.f, i % 3 ? 1.f : .5f});
        eng::Sprite s{id, {at.x, at.y, w / 2.f, float(h)}, tint, false, 1, mirrored};
        s.uv = {.25f, 0, .5f, 1};
        list.Add(s);
        renderer.BeginFrame(Color::Black());
        renderer.Draw(list);
        std::vector<uint8_t> px(size_t(w + 20) * (h + 20) * 4);
        EXPECT_TRUE(renderer.ReadPixels(0, 0, w + 20, h + 20, px.data()));
        renderer.EndFrame(false);
        return px;
    };
    for (Color tint : {Color::White(), Color(.4f, 1, .7f, 1), Color(1, 1, 1, .3f)})
        for (Vec2 at : {Vec2{10, 10}, Vec2{-7.25f, 3.5f}, Vec2{30.4f, 25}}) {
            auto direct = draw(false, tint, at), sdls = draw(true, tint, at);
            EXPECT_EQ(direct, sdls) << "tint " << tint.r << "," << tint.a << " at " << at.x << "," << at.y;
        }
}

TEST(PngFile, WritesEveryPixelAsItStands) {
    const int w = 37, h = 11;  // an odd width: rows are not a multiple of anything
    SpriteImage img = Picture(w, h, [](int x, int y) { return uint8_t((x * 31 + y * 17) % 256); });
    std::vector<uint8_t> padded(size_t(w * 4 + 12) * h);  // rows further apart than their width
    for (int y = 0; y < h; ++y) std::copy_n(&img.rgba[size_t(y) * w * 4], w * 4, &padded[size_t(y) * (w * 4 + 12)]);
    auto dir = std::filesystem::temp_directory_path() / ("wv_png_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string error;
    ASSERT_TRUE(WritePng((dir / "a.png").string(), w, h, padded.data(), w * 4 + 12, error)) << error;
    SDL_Surface* loaded = IMG_Load((dir / "a.png").string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_EQ(rgba->w, w);
    ASSERT_EQ(rgba->h, h);
    for (int y = 0; y < h; ++y)
        EXPECT_EQ(0, std::memcmp(static_cast<uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch, &img.rgba[size_t(y) * w * 4], w * 4))
            << "row " << y;
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);

    EXPECT_FALSE(WritePng((dir / "missing" / "b.png").string(), w, h, padded.data(), w * 4 + 12, error));
    EXPECT_FALSE(error.empty());
    std::filesystem::remove_all(dir);
}
