// Pictures whose middle is opaque are copied there without blending: the middle found, and the
// same pixels on screen as one blended copy gives; windows of pictures copied straight from their
// pixels as SDL copies them, turned ones as SDL's geometry draws them; screenshots written by our
// own PNG writer.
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

// SDL's own software renderer on a w x h screen, with `picture` as a blending texture: what the
// renderer's copies are held to.
struct SdlReference {
    SDL_Surface* screen = nullptr;
    SDL_Renderer* sdl = nullptr;
    SDL_Texture* tex = nullptr;

    SdlReference(int w, int h, SpriteImage& picture) {
        screen = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (screen) sdl = SDL_CreateSoftwareRenderer(screen);
        SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormatFrom(picture.rgba.data(), picture.width, picture.height, 32,
                                                               picture.width * 4, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* argb = rgba ? SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (sdl && argb) tex = SDL_CreateTextureFromSurface(sdl, argb);  // a copy of the pixels
        if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(argb);
        SDL_FreeSurface(rgba);
    }
    ~SdlReference() {
        if (tex) SDL_DestroyTexture(tex);
        if (sdl) SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(screen);
    }
    SdlReference(const SdlReference&) = delete;
    SdlReference& operator=(const SdlReference&) = delete;
    bool Ready() const { return tex != nullptr; }
};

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

// A window of a picture is copied straight from the picture's pixels, at its own size or resized,
// and leaves the pixels SDL's own copy leaves: plain, tinted and fading, at whole and fractional
// places, smaller and larger, and partly off the screen (which SDL draws).
TEST(OpaqueInterior, AWindowOfAPictureLeavesTheSamePixelsAsSdlsCopy) {
    const int w = 64, h = 30, W = w + 40, H = h + 40;
    auto window = Window::Offscreen(W, H);
    ASSERT_TRUE(window);
    SpriteRegistry sprites;
    SpriteImage picture = Picture(w, h, [](int x, int y) { return uint8_t((x * 37 + y * 11) % 256); });
    SpriteId id = sprites.Add("test_window", picture);
    Renderer renderer(window->Sdl(), sprites);
    // SDL's own: the same stripes, then one copy of the window to the rect the renderer snaps to.
    SdlReference reference(W, H, picture);
    ASSERT_TRUE(reference.Ready());
    SDL_Renderer* sdl = reference.sdl;
    SDL_Texture* tex = reference.tex;
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    auto stripe = [](int i) { return Color(i % 2 ? 1.f : 0.f, .3f, i / 21.f, 1); };
    auto to8 = [](float v) { return Uint8(std::lround(v * 255)); };
    for (Color tint : {Color::White(), Color(.4f, 1, .7f, 1), Color(1, 1, 1, .3f)})
        for (Rect at : {Rect{10, 10, w / 2.f, h}, Rect{30.4f, 25, w / 2.f, h}, Rect{12.5f, 7, w / 2.f - 1, h - 3.f},
                        Rect{2, 3.5f, w * 1.5f, h * 1.2f}, Rect{-7.25f, 3.5f, w / 2.f + 5, h}}) {
            DrawList list;
            for (int i = 0; i < 21; ++i) list.AddRect({float(i * 5), 0, 3, float(H)}, stripe(i));
            eng::Sprite sprite{id, at, tint};
            sprite.uv = {.25f, 0, .5f, 1};
            list.Add(sprite);
            renderer.BeginFrame(Color::Black());
            renderer.Draw(list);
            std::vector<uint8_t> ours(size_t(W) * H * 4), sdls(ours.size());
            EXPECT_TRUE(renderer.ReadPixels(0, 0, W, H, ours.data()));
            renderer.EndFrame(false);

            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
            SDL_RenderClear(sdl);
            for (int i = 0; i < 21; ++i) {
                Color c = stripe(i);
                SDL_SetRenderDrawColor(sdl, to8(c.r), to8(c.g), to8(c.b), 255);
                SDL_FRect r{float(i * 5), 0, 3, float(H)};
                SDL_RenderFillRectF(sdl, &r);
            }
            SDL_SetTextureColorMod(tex, to8(tint.r), to8(tint.g), to8(tint.b));
            SDL_SetTextureAlphaMod(tex, to8(tint.a));
            const float x0 = std::round(at.x), y0 = std::round(at.y);
            SDL_FRect to{x0, y0, std::round(at.x + at.w) - x0, std::round(at.y + at.h) - y0};
            SDL_Rect from{w / 4, 0, w / 2, h};
            SDL_RenderCopyF(sdl, tex, &from, &to);
            SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, sdls.data(), W * 4);
            EXPECT_EQ(ours, sdls) << "tint " << tint.r << "," << tint.a << " at " << at.x << "," << at.y << " size " << at.w
                                  << "x" << at.h;
        }
}

// Turned pictures batched together land as SDL's own geometry draws them, in order, with the one
// SDL takes for an upright rectangle (a quarter turn) drawn by SDL between the others, and a clip.
TEST(OpaqueInterior, TurnedPicturesLeaveTheSamePixelsAsSdlsGeometry) {
    const int w = 40, h = 24, W = 120, H = 100;
    auto window = Window::Offscreen(W, H);
    ASSERT_TRUE(window);
    SpriteRegistry sprites;
    SpriteImage picture = Picture(w, h, Rounded(w, h, 6));
    SpriteId id = sprites.Add("test_turned", picture);
    Renderer renderer(window->Sdl(), sprites);
    SdlReference reference(W, H, picture);
    ASSERT_TRUE(reference.Ready());
    SDL_Renderer* sdl = reference.sdl;
    auto to8 = [](float v) { return Uint8(std::lround(v * 255)); };
    const Affine quarter{0, 1, -1, 0, 48, 48};  // exactly upright corners, over both its neighbours
    const Affine turns[] = {Affine::TRS({30, 30}, 17, {1, 1}), quarter, Affine::TRS({60, 70}, -128, {1.3f, .8f}),
                            Affine::TRS({95, 60}, 200, {.6f, .6f})};
    const Rect local{-w / 2.f, -h / 2.f, float(w), float(h)};
    for (Color tint : {Color::White(), Color(.4f, 1, .7f, 1), Color(1, 1, 1, .3f)})
        for (bool clipped : {false, true}) {
            const Rect clip{12, 9, 81, 70};
            DrawList list;
            list.AddRect({0, 0, float(W), float(H)}, Color(.2f, .5f, .9f, 1));
            if (clipped) list.SetClip(clip);
            for (const Affine& xf : turns) {
                list.SetTransform(xf);
                list.Add(eng::Sprite{id, local, tint});
            }
            list.SetClip(std::nullopt);
            renderer.BeginFrame(Color::Black());
            renderer.Draw(list);
            std::vector<uint8_t> ours(size_t(W) * H * 4), sdls(ours.size());
            EXPECT_TRUE(renderer.ReadPixels(0, 0, W, H, ours.data()));
            renderer.EndFrame(false);

            SDL_RenderSetClipRect(sdl, nullptr);
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(sdl, to8(.2f), to8(.5f), to8(.9f), 255);
            SDL_RenderClear(sdl);
            if (clipped) {
                SDL_Rect r{int(clip.x), int(clip.y), int(clip.w), int(clip.h)};
                SDL_RenderSetClipRect(sdl, &r);
            }
            const SDL_Color c{to8(tint.r), to8(tint.g), to8(tint.b), to8(tint.a)};
            std::vector<SDL_Vertex> vs;
            std::vector<int> idx;
            for (const Affine& xf : turns) {
                const int k = int(vs.size());
                const Vec2 corners[] = {{local.x, local.y}, {local.x + local.w, local.y},
                                        {local.x + local.w, local.y + local.h}, {local.x, local.y + local.h}};
                const SDL_FPoint uv[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                for (int i = 0; i < 4; ++i) {
                    const Vec2 p = xf.Apply(corners[i]);
                    vs.push_back({{p.x, p.y}, c, uv[i]});
                }
                idx.insert(idx.end(), {k, k + 1, k + 2, k, k + 2, k + 3});
            }
            SDL_RenderGeometry(sdl, reference.tex, vs.data(), int(vs.size()), idx.data(), int(idx.size()));
            SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, sdls.data(), W * 4);
            EXPECT_EQ(ours, sdls) << "tint " << tint.r << "," << tint.a << (clipped ? " clipped" : "");
        }
}

// What an opaque picture over the whole screen hides is not drawn, and nothing else is left out:
// a fill under each candidate shows wherever the candidate leaves any of the screen to it, as the
// same colour cleared under the candidate alone does.
TEST(OpaqueInterior, OnlyWhatAWholeScreenOpaquePictureHidesIsLeftOut) {
    const int W = 100, H = 80;
    auto window = Window::Offscreen(W, H);
    ASSERT_TRUE(window);
    SpriteRegistry sprites;
    const SpriteId opaque = sprites.Add("test_cover", Picture(W, H + 20, [](int, int) { return uint8_t(255); }));
    const SpriteId corner = sprites.Add("test_cover_corner", Picture(W, H, [](int x, int y) { return uint8_t(x == W - 1 && y == 0 ? 200 : 255); }));
    Renderer renderer(window->Sdl(), sprites);
    const Color under(1, 0, 1, 1);
    struct Case {
        const char* what;
        SpriteId sprite;
        Rect rect;
        Color tint;
        std::optional<Rect> clip;
    } cases[] = {
        {"covers it all", opaque, {0, -10, W, H + 20}, Color::White(), std::nullopt},
        {"covers it all, tinted", opaque, {0, -10, W, H + 20}, {.5f, .8f, .2f, 1}, std::nullopt},
        {"a column short", opaque, {1, -10, W, H + 20}, Color::White(), std::nullopt},
        {"half a pixel in (rounds to one)", opaque, {.6f, -10, W, H + 20}, Color::White(), std::nullopt},
        {"a row short", opaque, {0, 1, W, H + 20}, Color::White(), std::nullopt},
        {"translucent tint", opaque, {0, -10, W, H + 20}, {1, 1, 1, .99f}, std::nullopt},
        {"a translucent corner", corner, {0, 0, W, H}, Color::White(), std::nullopt},
        {"clipped", opaque, {0, -10, W, H + 20}, Color::White(), Rect{0, 0, W - 10, H}},
        {"drawn larger", opaque, {-1, -11, W + 2, H + 22}, Color::White(), std::nullopt},
    };
    auto draw = [&](const Case& c, bool withFill) {
        DrawList list;
        if (withFill) list.AddRect({0, 0, float(W), float(H)}, under);
        list.SetClip(c.clip);
        list.Add(eng::Sprite{c.sprite, c.rect, c.tint});
        list.SetClip(std::nullopt);
        list.AddRect({10, 10, 5, 5}, {0, 1, 0, 1});  // drawn after: always shows
        renderer.BeginFrame(withFill ? Color::Black() : under);
        renderer.Draw(list);
        std::vector<uint8_t> px(size_t(W) * H * 4);
        EXPECT_TRUE(renderer.ReadPixels(0, 0, W, H, px.data()));
        renderer.EndFrame(false);
        return px;
    };
    for (const Case& c : cases) {
        draw(c, true);  // a resized copy is made at its second sighting: both below see it
        for (int frame = 0; frame < 2; ++frame) {
            auto drawn = draw(c, true), alone = draw(c, false);
            EXPECT_EQ(drawn, alone) << c.what << ", frame " << frame;
        }
    }
}

// What an opaque picture later in the frame hides is left out of the copies below it, and nothing
// else: the frame drawn as one list against each command drawn as a list of its own (nothing is
// left out across lists). Below, a ground over the whole screen, a translucent picture half under
// the top one and a small one all under it; on top, each kind of picture that hides, and those that
// must not.
TEST(OpaqueInterior, OnlyWhatALaterOpaquePictureHidesIsLeftOut) {
    const int W = 160, H = 120;
    auto window = Window::Offscreen(W, H);
    ASSERT_TRUE(window);
    SpriteRegistry sprites;
    const SpriteId ground = sprites.Add("test_ground", Picture(W, H, [](int, int) { return uint8_t(255); }));
    const SpriteId glass = sprites.Add("test_glass", Picture(50, 40, [](int x, int y) { return uint8_t(60 + x * 3 + y); }));
    const SpriteId chip = sprites.Add("test_chip", Picture(12, 12, [](int, int) { return uint8_t(255); }));
    const SpriteId panel = sprites.Add("test_top", Picture(90, 70, Rounded(90, 70, 12)));
    const SpriteId slices = sprites.Add("test_slices", Picture(40, 40, Rounded(40, 40, 12)), SpriteBorder{14, 14, 14, 14});
    const SpriteId ring = sprites.Add("test_ring", Picture(90, 70, [](int x, int y) { return uint8_t(std::hypot(x - 45, y - 35) < 8 ? 0 : 255); }));
    Renderer renderer(window->Sdl(), sprites);
    struct Case {
        const char* what;
        eng::Sprite top;
        std::optional<Rect> clip;
    } cases[] = {
        {"a picture at its own size", {panel, {40, 30, 90, 70}}, std::nullopt},
        {"tinted", {panel, {40, 30, 90, 70}, {.5f, .8f, .2f, 1}}, std::nullopt},
        {"at half a pixel (rounds to one)", {panel, {40.6f, 29.5f, 90, 70}}, std::nullopt},
        {"clipped", {panel, {40, 30, 90, 70}}, Rect{55.5f, 20, 60, 100}},
        {"a nine-slice panel", {slices, {35, 25, 100, 80}, Color::White(), true}, std::nullopt},
        {"a nine-slice panel, tinted and clipped", {slices, {35, 25, 100, 80}, {1, .6f, .9f, 1}, true}, Rect{30, 40, 90, 30}},
        {"translucent tint", {panel, {40, 30, 90, 70}, {1, 1, 1, .99f}}, std::nullopt},
        {"greyed", {panel, {40, 30, 90, 70}, Color::White(), false, 1, false, false, .5f}, std::nullopt},
        {"with a hole in the middle", {ring, {40, 30, 90, 70}}, std::nullopt},
        {"drawn larger", {panel, {38, 28, 94, 74}}, std::nullopt},
    };
    for (const Case& c : cases) {
        DrawList below;
        below.Add(eng::Sprite{ground, {0, 0, float(W), float(H)}});
        below.Add(eng::Sprite{glass, {20, 20, 50, 40}});
        below.Add(eng::Sprite{chip, {80, 60, 12, 12}});
        auto draw = [&](bool oneList) {
            renderer.BeginFrame(Color::Black());
            if (oneList) {
                DrawList all = below;
                all.SetClip(c.clip);
                all.Add(c.top);
                renderer.Draw(all);
            } else {
                for (const auto& cmd : below.Commands()) {
                    DrawList one;
                    one.Add(std::get<eng::Sprite>(cmd.payload));
                    renderer.Draw(one);
                }
                DrawList top;
                top.SetClip(c.clip);
                top.Add(c.top);
                renderer.Draw(top);
            }
            std::vector<uint8_t> px(size_t(W) * H * 4);
            EXPECT_TRUE(renderer.ReadPixels(0, 0, W, H, px.data()));
            renderer.EndFrame(false);
            return px;
        };
        draw(true);  // resized and put-together copies are made at their second sighting
        for (int frame = 0; frame < 2; ++frame) {
            auto one = draw(true), apart = draw(false);
            EXPECT_EQ(one, apart) << c.what << ", frame " << frame;
        }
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
