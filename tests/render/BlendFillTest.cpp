// The direct translucent fill matches SDL's own blend, at the edges and in the SIMD body; the
// direct tinted, plain and resized copies match its copies exactly, and turned pictures its geometry.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/render/BlendFill.h"

namespace {
// Two screens filled alike from `seed`: ours, drawn by the direct copies, and SDL's, drawn by
// SDL's software renderer with `src` as a texture.
struct SidePair {
    int w, h;
    SDL_Surface* ours = nullptr;
    SDL_Surface* sdls = nullptr;
    SDL_Renderer* r = nullptr;
    SDL_Texture* tex = nullptr;
    uint32_t* po = nullptr;
    uint32_t* ps = nullptr;

    SidePair(int width, int height, uint32_t seed, SDL_Surface* src) : w(width), h(height) {
        ours = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        sdls = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!ours || !sdls) return;
        po = static_cast<uint32_t*>(ours->pixels);
        ps = static_cast<uint32_t*>(sdls->pixels);
        for (int i = 0; i < w * h; ++i) po[i] = ps[i] = static_cast<uint32_t>(i + seed) * 2246822519u;
        r = SDL_CreateSoftwareRenderer(sdls);
        if (r) tex = SDL_CreateTextureFromSurface(r, src);
    }
    ~SidePair() {
        if (tex) SDL_DestroyTexture(tex);
        if (r) SDL_DestroyRenderer(r);
        SDL_FreeSurface(ours);
        SDL_FreeSurface(sdls);
    }
    SidePair(const SidePair&) = delete;
    SidePair& operator=(const SidePair&) = delete;
    bool Ready() const { return tex != nullptr; }
    int Differ() const {
        int n = 0;
        for (int i = 0; i < w * h; ++i) n += po[i] != ps[i];
        return n;
    }
};
// A sw x sh picture of varied colours whose alpha runs through `alphas` pixel by pixel, kVaries
// standing for one that differs from pixel to pixel. The caller frees it.
constexpr int kVaries = -1;
SDL_Surface* Picture(int sw, int sh, std::initializer_list<int> alphas) {
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!src) return nullptr;
    auto* sp = static_cast<uint32_t*>(src->pixels);
    const std::vector<int> cycle(alphas);
    for (int i = 0; i < sw * sh; ++i) {
        const uint32_t v = static_cast<uint32_t>(i) * 2654435761u;
        const int a = cycle[static_cast<size_t>(i) % cycle.size()];
        sp[i] = (a == kVaries ? v >> 24 : static_cast<uint32_t>(a)) << 24 | (v & 0xFFFFFFu);
    }
    return src;
}
}  // namespace

TEST(BlendFill, MatchesSdlBlendingWithinOneLevel) {
    const int w = 37, h = 9;  // odd width: the four-pixel body and the tail both run
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* sdls = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(ours && sdls);
    auto* po = static_cast<uint32_t*>(ours->pixels);
    auto* ps = static_cast<uint32_t*>(sdls->pixels);
    for (int i = 0; i < w * h; ++i) po[i] = ps[i] = 0xFF000000u | static_cast<uint32_t>((i * 2654435761u) & 0xFFFFFFu);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(sdls);
    ASSERT_TRUE(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    struct Fill {
        int x, y, w, h;
        uint8_t r, g, b, a;
    };
    const Fill fills[] = {{-5, -3, 20, 6, 255, 0, 0, 128}, {3, 2, 40, 20, 10, 200, 90, 1}, {0, 0, 37, 9, 0, 0, 0, 200},
                          {30, 4, 3, 3, 255, 255, 255, 254}};
    for (const Fill& f : fills) {
        eng::BlendFill(ours, f.x, f.y, f.w, f.h, f.r, f.g, f.b, f.a);
        SDL_SetRenderDrawColor(r, f.r, f.g, f.b, f.a);
        SDL_Rect rect{f.x, f.y, f.w, f.h};
        SDL_RenderFillRect(r, &rect);
        SDL_RenderFlush(r);
    }
    int worst = 0;
    for (int i = 0; i < w * h; ++i)
        for (int shift : {0, 8, 16, 24})
            worst = std::max(worst, std::abs(static_cast<int>((po[i] >> shift) & 0xFF) - static_cast<int>((ps[i] >> shift) & 0xFF)));
    EXPECT_LE(worst, 1);
    eng::BlendFill(ours, 100, 100, 5, 5, 1, 2, 3, 100);  // wholly outside: nothing, no crash
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(sdls);
}

// A tinted or plain copy drawn by hand is SDL's own software copy pixel for pixel: colour and
// alpha modulation or none, blended or not, from a window of the picture, clipped, through the
// SIMD body (wholly clear and wholly opaque groups among it) and the tail, over a screen whose
// alpha varies.
TEST(ModulatedCopy, MatchesSdlExactly) {
    const int sw = 23, sh = 11, w = 41, h = 19;
    SDL_Surface* src = Picture(sw, sh, {0, 255, kVaries, 1, 254});  // wholly clear and opaque ones among them
    ASSERT_TRUE(src);
    auto* sp = static_cast<uint32_t*>(src->pixels);
    for (int i = 0; i < sw; ++i) {
        sp[sw + i] &= 0xFFFFFFu;         // a wholly clear row
        sp[2 * sw + i] |= 0xFF000000u;   // and a wholly opaque one
    }
    struct Case {
        uint8_t r, g, b, a;
        bool blend;
        SDL_Rect from;  // in the picture
        int x, y;       // on the screen
        SDL_Rect clip;  // w 0: none
    } cases[] = {
        {200, 100, 50, 255, true, {0, 0, sw, sh}, 3, 2, {0, 0, 0, 0}},
        {255, 255, 255, 128, true, {0, 0, sw, sh}, 9, 5, {0, 0, 0, 0}},
        {12, 250, 99, 7, true, {2, 3, 17, 6}, -4, -2, {0, 0, 0, 0}},
        {180, 180, 180, 255, false, {1, 1, 13, 9}, 30, 14, {0, 0, 0, 0}},
        {90, 200, 255, 200, true, {0, 0, sw, sh}, 5, 4, {8, 6, 10, 5}},
        {255, 0, 255, 255, false, {0, 0, sw, sh}, 20, 0, {22, 2, 30, 30}},
        // No tint at all: SDL's plain copy, which blends by other arithmetic.
        {255, 255, 255, 255, true, {0, 0, sw, sh}, 3, 2, {0, 0, 0, 0}},
        {255, 255, 255, 255, true, {2, 1, 19, 9}, -3, 12, {4, 0, 30, 19}},
        {255, 255, 255, 255, false, {1, 0, 21, 11}, 25, -5, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SidePair pair(w, h, 7, src);
        ASSERT_TRUE(pair.Ready());
        SDL_Renderer* r = pair.r;
        SDL_Texture* tex = pair.tex;
        SDL_SetTextureBlendMode(tex, c.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        eng::PixelClip clip{0, 0, w, h};
        if (c.clip.w > 0) {
            SDL_RenderSetClipRect(r, &c.clip);
            clip = {c.clip.x, c.clip.y, c.clip.w, c.clip.h};
        }
        SDL_Rect to{c.x, c.y, c.from.w, c.from.h};
        SDL_RenderCopy(r, tex, &c.from, &to);
        SDL_RenderFlush(r);
        eng::ModulatedCopy(pair.ours, clip, sp, src->pitch, c.from.x, c.from.y, c.from.w, c.from.h, c.x, c.y, c.r, c.g,
                           c.b, c.a, c.blend);
        EXPECT_EQ(pair.Differ(), 0) << "tint " << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a)
                             << (c.blend ? " blended" : " replaced") << " at " << c.x << "," << c.y;
    }
    SDL_FreeSurface(src);
}

// A resized copy by nearest sampling is SDL's own pixel for pixel: larger, smaller and a pixel
// short of the window it copies, plain, tinted and fading, through the SIMD body and the tail.
TEST(ScaledCopy, MatchesSdlsNearestCopyExactly) {
    const int sw = 29, sh = 13, w = 70, h = 40;
    SDL_Surface* src = Picture(sw, sh, {0, 255, kVaries});
    ASSERT_TRUE(src);
    auto* sp = static_cast<uint32_t*>(src->pixels);
    struct Case {
        uint8_t r, g, b, a;
        SDL_Rect from, to;
    } cases[] = {
        {255, 255, 255, 255, {0, 0, sw, sh}, {3, 2, 61, 31}},
        {255, 255, 255, 255, {4, 2, 20, 9}, {10, 5, 19, 9}},
        {120, 200, 40, 255, {0, 0, sw, sh}, {1, 1, 17, 7}},
        {255, 255, 255, 90, {3, 1, 25, 12}, {0, 0, 70, 40}},
        {30, 60, 250, 170, {0, 0, sw, sh}, {40, 20, 29, 14}},
    };
    for (const Case& c : cases) {
        SidePair pair(w, h, 3, src);
        ASSERT_TRUE(pair.Ready());
        SDL_Renderer* r = pair.r;
        SDL_Texture* tex = pair.tex;
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        SDL_RenderCopy(r, tex, &c.from, &c.to);
        SDL_RenderFlush(r);
        eng::ScaledCopy(pair.ours, sp, src->pitch, c.from.x, c.from.y, c.from.w, c.from.h, c.to.x, c.to.y, c.to.w, c.to.h,
                        c.r, c.g, c.b, c.a);
        EXPECT_EQ(pair.Differ(), 0) << c.from.w << "x" << c.from.h << " to " << c.to.w << "x" << c.to.h << " tint " << int(c.r) << ","
                             << int(c.a);
    }
    SDL_FreeSurface(src);
}

// Turned pictures drawn as two triangles are SDL's own geometry pixel for pixel: small and large,
// either winding, half off the screen, clipped, tinted and fading, slivers and single triangles.
TEST(TriangleCopy, MatchesSdlsGeometryExactly) {
    const int sw = 23, sh = 17, w = 90, h = 70;
    SDL_Surface* src = Picture(sw, sh, {0, 255, kVaries, 255});
    ASSERT_TRUE(src);
    auto* sp = static_cast<uint32_t*>(src->pixels);
    std::srand(11);
    auto rnd = [](float lo, float hi) { return lo + (hi - lo) * static_cast<float>(std::rand()) / RAND_MAX; };
    int changed = 0;  // pixels SDL drew over all cases, so the comparison is not of two blank screens
    for (int n = 0; n < 400; ++n) {
        SidePair pair(w, h, static_cast<uint32_t>(n), src);
        ASSERT_TRUE(pair.Ready());
        SDL_SetTextureBlendMode(pair.tex, SDL_BLENDMODE_BLEND);
        const SDL_Color tints[] = {{255, 255, 255, 255}, {255, 255, 255, 128}, {200, 90, 30, 255}, {10, 250, 120, 40}};
        const SDL_Color c = tints[n % 4];
        eng::PixelClip clip{0, 0, w, h};
        if (n % 5 == 4) {
            SDL_Rect cr{7, 5, 50, 33};
            SDL_RenderSetClipRect(pair.r, &cr);
            clip = {cr.x, cr.y, cr.w, cr.h};
        }
        // A rectangle of the picture (a window of it, or the whole) turned about a point.
        const float angle = rnd(0.05f, 6.2f), cx = rnd(-10.f, 100.f), cy = rnd(-10.f, 80.f);
        const float hw = n % 7 == 0 ? rnd(0.3f, 3.f) : rnd(2.f, 60.f), hh = rnd(1.f, 40.f);
        const float u0 = n % 3 == 0 ? 0.f : rnd(0.f, 0.4f), v0 = n % 3 == 0 ? 0.f : rnd(0.f, 0.4f);
        const float u1 = n % 3 == 0 ? 1.f : rnd(0.6f, 1.f), v1 = n % 3 == 0 ? 1.f : rnd(0.6f, 1.f);
        const float cs = std::cos(angle), sn = std::sin(angle);
        auto at = [&](float lx, float ly, float u, float v) {
            return SDL_Vertex{{cx + lx * cs - ly * sn, cy + lx * sn + ly * cs}, c, {u, v}};
        };
        SDL_Vertex vs[4] = {at(-hw, -hh, u0, v0), at(hw, -hh, u1, v0), at(hw, hh, u1, v1), at(-hw, hh, u0, v1)};
        if (n % 2) std::swap(vs[1], vs[3]);  // the other winding
        const int quad[] = {0, 1, 2, 0, 2, 3};
        const int count = n % 11 == 5 ? 3 : 6;
        SDL_RenderGeometry(pair.r, pair.tex, vs, 4, quad, count);
        SDL_RenderFlush(pair.r);
        changed += pair.Differ();
        bool drawn = true;
        for (int k = 0; k < count; k += 3)
            drawn = eng::TriangleCopy(pair.ours, clip, sp, src->pitch, sw, sh, vs[quad[k]], vs[quad[k + 1]], vs[quad[k + 2]]) &&
                    drawn;
        EXPECT_TRUE(drawn);
        EXPECT_EQ(pair.Differ(), 0) << "case " << n << ": angle " << angle << " at " << cx << "," << cy << " half " << hw
                                    << "x" << hh << " tint " << int(c.r) << "," << int(c.a);
    }
    EXPECT_GT(changed, 400 * 100);
    SDL_FreeSurface(src);
}
