// Radial fills (rings, timers) cut on the CPU at the size they are shown, with antialiased cut
// edges: the triangle fan the renderer would draw otherwise samples a scaled texture point by
// point and leaves stair steps along the ring and a hard edge at the cut.
#pragma once
#include <cstdint>
#include <unordered_map>

#include "engine/render/SpriteRegistry.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

// `base` with its alpha cut to the part a radial fill of `fill` (0..1) shows: growing from
// `startDeg` (clockwise from 12 o'clock) clockwise or not, with a one-pixel ramp across each
// cut. `out` has base's size.
void CutRadial(const SpriteImage& base, float fill, float startDeg, bool clockwise, SpriteImage& out);

// One streaming texture per sprite and pixel size, cut again only when the fill changes.
class RadialFillCache {
public:
    RadialFillCache(SDL_Renderer* sdl, SpriteRegistry& sprites) : sdl_(sdl), sprites_(sprites) {}
    ~RadialFillCache();
    RadialFillCache(const RadialFillCache&) = delete;
    RadialFillCache& operator=(const RadialFillCache&) = delete;

    // The sprite (kNoSprite: a plain white plate) at w x h, cut; nullptr when it cannot be made
    // (too large, out of budget), and the caller draws the fill its own way.
    SDL_Texture* Get(SpriteId id, int w, int h, float fill, float startDeg, bool clockwise);
    // Drops what was not drawn for a while.
    void EndFrame();

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        SpriteImage base, cut;
        uint32_t version = 0;
        float fill = -1, start = 0;
        bool clockwise = true;
        uint64_t lastUsed = 0;
        size_t bytes = 0;
    };
    SDL_Renderer* sdl_;
    SpriteRegistry& sprites_;
    std::unordered_map<uint64_t, Entry> entries_;
    size_t bytes_ = 0;
    uint64_t frame_ = 0;
};

}  // namespace eng
