// The direct translucent fill matches SDL's own blend, at the edges and in the SIMD body.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/BlendFill.h"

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
