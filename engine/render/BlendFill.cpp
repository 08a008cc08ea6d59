#include "engine/render/BlendFill.h"

#include <SDL.h>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

void BlendFill(SDL_Surface* s, int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (!s || a == 0) return;
    int x0 = std::max(x, 0), y0 = std::max(y, 0), x1 = std::min(x + w, s->w), y1 = std::min(y + h, s->h);
    if (x1 <= x0 || y1 <= y0) return;
    const uint32_t inv = 255u - a;
    // Source channels premultiplied by a, plus 128 for rounding; (v + (v >> 8)) >> 8 divides by 255.
    const uint32_t sb = b * a + 128u, sg = g * a + 128u, sr = r * a + 128u, sa = 255u * a + 128u;
    auto blend1 = [&](uint32_t d) {
        auto ch = [&](uint32_t dc, uint32_t sc) {
            uint32_t v = dc * inv + sc;
            return (v + (v >> 8)) >> 8;
        };
        return ch(d & 0xFF, sb) | (ch((d >> 8) & 0xFF, sg) << 8) | (ch((d >> 16) & 0xFF, sr) << 16) |
               (ch(d >> 24, sa) << 24);
    };
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i invv = _mm_set1_epi16(static_cast<short>(inv));
    // Little-endian ARGB8888: bytes B, G, R, A; two pixels per 128-bit half after unpacking.
    const __m128i src = _mm_set_epi16(static_cast<short>(sa), static_cast<short>(sr), static_cast<short>(sg),
                                      static_cast<short>(sb), static_cast<short>(sa), static_cast<short>(sr),
                                      static_cast<short>(sg), static_cast<short>(sb));
    auto blend8 = [&](__m128i d16) {
        __m128i v = _mm_add_epi16(_mm_mullo_epi16(d16, invv), src);
        return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
    };
#endif
    for (int yy = y0; yy < y1; ++yy) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + yy * s->pitch);
        int xx = x0;
#if defined(__SSE2__)
        for (; xx + 4 <= x1; xx += 4) {
            __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + xx));
            __m128i lo = blend8(_mm_unpacklo_epi8(d, zero)), hi = blend8(_mm_unpackhi_epi8(d, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + xx), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; xx < x1; ++xx) row[xx] = blend1(row[xx]);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

}  // namespace eng
