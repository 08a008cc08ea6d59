/*
 * Cuts pictures to a radial fill on the CPU and keeps the results as SDL textures.
 * RadialFillCache::Get finds or makes the entry for a sprite at a pixel size, takes its uncut
 * pixels again when the sprite's version moves, and has CutRadial shape a copy that is uploaded
 * when fill, start or direction changed. Get stamps entries with a frame counter that EndFrame
 * advances, so EndFrame belongs once in each frame: it also frees entries left unused and gives
 * their bytes back to the budget.
 */
#include "engine/render/RadialFill.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
constexpr int kMaxSide = 1024;
constexpr size_t kBudget = 24u << 20;  // base and cut pixels of every entry
constexpr uint64_t kKeepFrames = 120;
}  // namespace

void CutRadial(const SpriteImage& base, float fill, float startDeg, bool clockwise, SpriteImage& out) {
    out.width = base.width;
    out.height = base.height;
    out.rgba = base.rgba;
    fill = Clamp01(fill);
    if (fill >= 1) return;
    const float twoPi = 2 * kPi, end = fill * twoPi, start = startDeg * kDeg2Rad, dir = clockwise ? 1.f : -1.f;
    const float cx = base.width * .5f, cy = base.height * .5f;
    for (int y = 0; y < base.height; ++y)
        for (int x = 0; x < base.width; ++x) {
            uint8_t* p = &out.rgba[(static_cast<size_t>(y) * base.width + x) * 4];
            if (p[3] == 0) continue;
            float dx = x + .5f - cx, dy = y + .5f - cy;
            // Clockwise from 12 o'clock on screen (y down), then along the fill from its start.
            float t = std::fmod((std::atan2(dx, -dy) - start) * dir, twoPi);
            if (t < 0) t += twoPi;
            // At 50 pixels from the centre this is .01 radians, so a ramp of 2 * half is one pixel
            // of arc there. The floor of .5 keeps the division finite at the very centre.
            float half = .5f / std::max(std::sqrt(dx * dx + dy * dy), .5f);  // half a pixel, as an angle
            // A small negative t lets the ramp at the start reach both sides of the cut instead of
            // wrapping to the far end.
            if (t > twoPi - 2 * half) t -= twoPi;                          // just before the start
            float cover = std::min(Clamp01(t / (2 * half) + .5f), Clamp01((end - t) / (2 * half) + .5f));
            p[3] = static_cast<uint8_t>(std::lround(p[3] * cover));
        }
}

RadialFillCache::~RadialFillCache() {
    for (auto& [k, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

SDL_Texture* RadialFillCache::Get(SpriteId id, int w, int h, float fill, float startDeg, bool clockwise) {
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return nullptr;
    const SpriteInfo* info = id == kNoSprite ? nullptr : sprites_.Peek(id);
    if (id != kNoSprite && !info) return nullptr;
    // Width and height get 16 bits each; the kMaxSide test above keeps them from running into each
    // other or the id.
    uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(id)) << 32) | (static_cast<uint64_t>(w) << 16) |
                   static_cast<uint64_t>(h);
    auto [it, fresh] = entries_.try_emplace(key);
    Entry& e = it->second;
    const uint32_t version = info ? info->version : 0;
    if (fresh || e.version != version || !e.base.Valid()) {
        // Four bytes a pixel for the base and four for the cut: 100 x 100 counts as 80000.
        size_t bytes = static_cast<size_t>(w) * h * 8;
        if (fresh && bytes_ + bytes > kBudget) {
            entries_.erase(it);
            return nullptr;
        }
        if (fresh) {
            e.bytes = bytes;
            bytes_ += bytes;
        }
        if (info) {
            e.base = sprites_.RasterAt(id, w, h);
        } else {
            e.base.width = w;
            e.base.height = h;
            e.base.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
        }
        e.version = version;
        // Outside 0..1, so the comparison below cuts the new base.
        e.fill = -1;
        if (!e.texture) {
            e.texture = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
            if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        }
    }
    e.lastUsed = frame_;
    if (!e.texture || !e.base.Valid()) return nullptr;
    if (std::abs(e.fill - fill) > 1e-4f || e.start != startDeg || e.clockwise != clockwise) {
        CutRadial(e.base, fill, startDeg, clockwise, e.cut);
        SDL_UpdateTexture(e.texture, nullptr, e.cut.rgba.data(), w * 4);
        e.fill = fill;
        e.start = startDeg;
        e.clockwise = clockwise;
    }
    return e.texture;
}

void RadialFillCache::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastUsed + kKeepFrames < frame_) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            bytes_ -= it->second.bytes;
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

}  // namespace eng
