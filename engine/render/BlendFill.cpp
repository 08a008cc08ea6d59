#include "engine/render/BlendFill.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define WV_HAVE_AVX2 1
#define WV_AVX2 __attribute__((target("avx2")))
#define WV_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline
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

namespace {
// v / 255 rounded down, exact for v <= 65535 (as C's integer division, which SDL's copies use).
inline uint32_t Div255(uint32_t v) { return (v * 0x8081u) >> 23; }

// An untinted blended copy, as SDL's x86 copy of a picture with its own alpha: a clear pixel
// leaves the screen, an opaque one replaces it, and for 0 < A < 255 each colour channel is
// (src * A >> 8) + (dst * (255 - A) >> 8), the alpha (A * 255 >> 8) + (dst alpha * (255 - A) >> 8).
uint32_t PlainBlend(uint32_t p, uint32_t d) {
    const uint32_t A = p >> 24;
    if (A == 0) return d;
    if (A == 255) return p;
    const uint32_t inv = 255u - A;
    auto ch = [&](int shift, uint32_t mul) {
        return ((((p >> shift) & 0xFF) * mul) >> 8) + ((((d >> shift) & 0xFF) * inv) >> 8);
    };
    return (ch(24, 255) << 24) | (ch(16, A) << 16) | (ch(8, A) << 8) | ch(0, A);
}

#if defined(WV_HAVE_AVX2)
// The same rows eight pixels at a time, on processors that have AVX2 (most x86-64 ones); each
// returns how many pixels it did, a multiple of eight.
const bool kAvx2 = __builtin_cpu_supports("avx2");

// Pixels in 16-bit lanes (B, G, R, A each), four to a 128-bit half: every pixel's alpha in its four lanes.
WV_AVX2_INLINE __m256i AlphaOf(__m256i p16) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(p16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

WV_AVX2_INLINE __m256i PlainEight(__m256i p16, __m256i d16) {
    const __m256i full = _mm256_set1_epi16(255);
    const __m256i alphaLanes = _mm256_set1_epi64x(static_cast<long long>(0xFFFF000000000000ull));
    const __m256i A = AlphaOf(p16);
    const __m256i mul = _mm256_or_si256(_mm256_andnot_si256(alphaLanes, A), _mm256_and_si256(alphaLanes, full));
    const __m256i inv = _mm256_sub_epi16(full, A);
    return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(p16, mul), 8),
                            _mm256_srli_epi16(_mm256_mullo_epi16(d16, inv), 8));
}

WV_AVX2 int PlainRowAvx2(uint32_t* row, const uint32_t* src, int n) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i opaque = _mm256_set1_epi32(255);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i alpha = _mm256_srli_epi32(p, 24);
        const __m256i clear = _mm256_cmpeq_epi32(alpha, zero), solid = _mm256_cmpeq_epi32(alpha, opaque);
        if (_mm256_movemask_epi8(clear) == -1) continue;
        if (_mm256_movemask_epi8(solid) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), p);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i));
        __m256i out = _mm256_packus_epi16(PlainEight(_mm256_unpacklo_epi8(p, zero), _mm256_unpacklo_epi8(d, zero)),
                                          PlainEight(_mm256_unpackhi_epi8(p, zero), _mm256_unpackhi_epi8(d, zero)));
        out = _mm256_blendv_epi8(out, p, solid);
        out = _mm256_blendv_epi8(out, d, clear);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), out);
    }
    return i;
}

WV_AVX2_INLINE __m256i Div255Eight(__m256i v) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(v, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}

WV_AVX2_INLINE __m256i ModulatedEight(__m256i p16, __m256i d16, __m256i mods, bool blend) {
    const __m256i c = Div255Eight(_mm256_mullo_epi16(p16, mods));
    if (!blend) return c;
    const __m256i full = _mm256_set1_epi16(255);
    const __m256i alphaLanes = _mm256_set1_epi64x(static_cast<long long>(0xFFFF000000000000ull));
    const __m256i A = AlphaOf(c);
    const __m256i mul = _mm256_or_si256(_mm256_andnot_si256(alphaLanes, A), _mm256_and_si256(alphaLanes, full));
    const __m256i inv = _mm256_sub_epi16(full, A);
    return _mm256_add_epi16(Div255Eight(_mm256_mullo_epi16(c, mul)), Div255Eight(_mm256_mullo_epi16(d16, inv)));
}

WV_AVX2 int ModulatedRowAvx2(uint32_t* row, const uint32_t* src, int n, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
                             bool blend) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i mods = _mm256_set1_epi64x(static_cast<long long>((uint64_t{a} << 48) | (uint64_t{r} << 32) |
                                                                   (uint64_t{g} << 16) | uint64_t{b}));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        // Wholly transparent source pixels leave the screen as it is.
        if (blend && _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_srli_epi32(p, 24), zero)) == -1) continue;
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i));
        const __m256i lo = ModulatedEight(_mm256_unpacklo_epi8(p, zero), _mm256_unpacklo_epi8(d, zero), mods, blend);
        const __m256i hi = ModulatedEight(_mm256_unpackhi_epi8(p, zero), _mm256_unpackhi_epi8(d, zero), mods, blend);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), _mm256_packus_epi16(lo, hi));
    }
    return i;
}
#endif

void PlainRow(uint32_t* row, const uint32_t* src, int n) {
    int i = 0;
#if defined(WV_HAVE_AVX2)
    if (kAvx2) i = PlainRowAvx2(row, src, n);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(255);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    auto two = [&](__m128i p16, __m128i d16) {
        __m128i A = _mm_shufflehi_epi16(_mm_shufflelo_epi16(p16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        __m128i mul = _mm_or_si128(_mm_andnot_si128(alphaLanes, A), _mm_and_si128(alphaLanes, full));
        __m128i inv = _mm_sub_epi16(full, A);
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(p16, mul), 8), _mm_srli_epi16(_mm_mullo_epi16(d16, inv), 8));
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i alpha = _mm_srli_epi32(p, 24);
        const __m128i clear = _mm_cmpeq_epi32(alpha, zero), solid = _mm_cmpeq_epi32(alpha, opaque);
        if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
        if (_mm_movemask_epi8(solid) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), p);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        __m128i out = _mm_packus_epi16(two(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(d, zero)),
                                       two(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(d, zero)));
        out = _mm_or_si128(_mm_and_si128(solid, p), _mm_andnot_si128(solid, out));
        out = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), out);
    }
#endif
    for (; i < n; ++i) row[i] = PlainBlend(src[i], row[i]);
}

// One row of a tinted copy, as SDL's copies with a colour or alpha modulation (and its resized
// copies, with or without): each channel c = src * mod / 255 (alpha A likewise); blended,
// out = c * A / 255 + dst * (255 - A) / 255, alpha out = A + dst alpha * (255 - A) / 255.
void ModulatedRow(uint32_t* row, const uint32_t* src, int n, uint8_t r, uint8_t g, uint8_t b, uint8_t a, bool blend) {
    int i = 0;
    auto one = [&](uint32_t p, uint32_t d) {
        const uint32_t A = Div255((p >> 24) * a);
        const uint32_t cr = Div255(((p >> 16) & 0xFF) * r), cg = Div255(((p >> 8) & 0xFF) * g), cb = Div255((p & 0xFF) * b);
        if (!blend) return (A << 24) | (cr << 16) | (cg << 8) | cb;
        const uint32_t inv = 255u - A;
        const uint32_t orr = Div255(cr * A) + Div255(((d >> 16) & 0xFF) * inv);
        const uint32_t og = Div255(cg * A) + Div255(((d >> 8) & 0xFF) * inv);
        const uint32_t ob = Div255(cb * A) + Div255((d & 0xFF) * inv);
        const uint32_t oa = A + Div255((d >> 24) * inv);
        return (oa << 24) | (orr << 16) | (og << 8) | ob;
    };
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i magic = _mm_set1_epi16(static_cast<short>(0x8081));
    const __m128i mods = _mm_set_epi16(a, r, g, b, a, r, g, b);
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i full = _mm_set1_epi16(255);
    auto div255 = [&](__m128i v) { return _mm_srli_epi16(_mm_mulhi_epu16(v, magic), 7); };
    // Two pixels in 16-bit lanes (B, G, R, A each).
    auto two = [&](__m128i p16, __m128i d16) {
        __m128i c = div255(_mm_mullo_epi16(p16, mods));
        if (!blend) return c;
        __m128i A = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        __m128i mul = _mm_or_si128(_mm_andnot_si128(alphaLanes, A), _mm_and_si128(alphaLanes, full));
        __m128i inv = _mm_sub_epi16(full, A);
        return _mm_add_epi16(div255(_mm_mullo_epi16(c, mul)), div255(_mm_mullo_epi16(d16, inv)));
    };
#if defined(WV_HAVE_AVX2)
    if (kAvx2) i = ModulatedRowAvx2(row, src, n, r, g, b, a, blend);
#endif
    for (; i + 4 <= n; i += 4) {
        __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // Wholly transparent source pixels leave the screen as it is.
        if (blend && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(p, 24), zero)) == 0xFFFF) continue;
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
        __m128i lo = two(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(d, zero));
        __m128i hi = two(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) row[i] = one(src[i], row[i]);
}
}  // namespace

void ModulatedCopy(SDL_Surface* s, const PixelClip& clip, const uint32_t* pixels, int pitch, int sx, int sy, int w,
                   int h, int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a, bool blend) {
    if (!s || !pixels || w <= 0 || h <= 0) return;
    int x0 = std::max({x, clip.x, 0}), y0 = std::max({y, clip.y, 0});
    int x1 = std::min({x + w, clip.x + clip.w, s->w}), y1 = std::min({y + h, clip.y + clip.h, s->h});
    if (x1 <= x0 || y1 <= y0) return;
    auto rowAt = [&](int yy) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + yy * s->pitch) + x0;
    };
    auto srcAt = [&](int yy) {
        return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) +
                                                 static_cast<size_t>(sy + yy - y) * pitch) +
               (sx + x0 - x);
    };
    if (r == 255 && g == 255 && b == 255 && a == 255) {  // SDL's plain copy: a row copy, or its own blend
        if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
        for (int yy = y0; yy < y1; ++yy) {
            if (blend) PlainRow(rowAt(yy), srcAt(yy), x1 - x0);
            else std::memcpy(rowAt(yy), srcAt(yy), static_cast<size_t>(x1 - x0) * 4);
        }
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        return;
    }
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    for (int yy = y0; yy < y1; ++yy) ModulatedRow(rowAt(yy), srcAt(yy), x1 - x0, r, g, b, a, blend);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

void ScaledCopy(SDL_Surface* s, const uint32_t* pixels, int pitch, int sx, int sy, int sw, int sh, int x, int y, int w,
                int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (!s || !pixels || sw <= 0 || sh <= 0 || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > s->w || y + h > s->h) return;
    // SDL's nearest sampling: 16.16 steps from half a step in, the same columns on every row.
    const uint32_t stepX = (static_cast<uint32_t>(sw) << 16) / static_cast<uint32_t>(w);
    const uint32_t stepY = (static_cast<uint32_t>(sh) << 16) / static_cast<uint32_t>(h);
    std::vector<int> columns(static_cast<size_t>(w));
    for (uint32_t i = 0, pos = stepX / 2; i < columns.size(); ++i, pos += stepX) columns[i] = sx + static_cast<int>(pos >> 16);
    std::vector<uint32_t> line(static_cast<size_t>(w));
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    int lineOf = -1;
    for (uint32_t j = 0, pos = stepY / 2; j < static_cast<uint32_t>(h); ++j, pos += stepY) {
        const int from = sy + static_cast<int>(pos >> 16);
        if (from != lineOf) {
            const auto* src = reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) +
                                                                static_cast<size_t>(from) * pitch);
            for (size_t i = 0; i < line.size(); ++i) line[i] = src[columns[i]];
            lineOf = from;
        }
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + (y + static_cast<int>(j)) * s->pitch) + x;
        ModulatedRow(row, line.data(), w, r, g, b, a, true);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

}  // namespace eng
