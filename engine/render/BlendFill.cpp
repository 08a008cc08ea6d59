/*
 * Draws into a 32-bit surface with the CPU: flat fills, same-size copies, resized copies and
 * textured triangles. Each entry point cuts or checks its target area, locks the surface if it
 * needs that, and works row by row. Blended copies and triangles hand their rows to PlainRow or
 * ModulatedRow, which run the widest vector loop available and finish the row in narrower steps.
 * Those loops must agree to the bit, or a picture would change shade at the column where one takes
 * over. Pixels are words with alpha in the top byte, then red, green and blue; pitches are in
 * bytes.
 */
#include "engine/render/BlendFill.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define WV_HAVE_AVX2 1
// The target attribute lets single functions use AVX2 while the rest of the file is built for the
// baseline processor, so they may be called only after kAvx2 has been tested at run time.
#define WV_AVX2 __attribute__((target("avx2")))
#define WV_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline
#endif

namespace eng {

void BlendFill(SDL_Surface* s, int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (!s || a == 0) return;
    // Cut to the surface; x1 and y1 are exclusive. A fill wholly outside gives an empty range and
    // returns before the surface is locked.
    int x0 = std::max(x, 0), y0 = std::max(y, 0), x1 = std::min(x + w, s->w), y1 = std::min(y + h, s->h);
    if (x1 <= x0 || y1 <= y0) return;
    const uint32_t inv = 255u - a;
    // Source channels premultiplied by a, plus 128 for rounding; (v + (v >> 8)) >> 8 divides by 255.
    const uint32_t sb = b * a + 128u, sg = g * a + 128u, sr = r * a + 128u, sa = 255u * a + 128u;
    // Blends one pixel, rounding to nearest. With a 128, red 200 over 100 gives 100 * 127 + 200 *
    // 128 + 128 = 38428; adding 38428 >> 8 = 150 and shifting right by 8 gives 150.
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
    // The same sum in 16-bit lanes, which it just fits: the largest v is 255 * 255 + 128 = 65153,
    // and adding v >> 8 makes 65407, still below 65536. The shifts must be the logical ones, since
    // values above 32767 would count as negative in a signed lane.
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
        // The last zero to three pixels of the row, or the whole row without SSE2.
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
    // Both ends need their own case because shifting by 8 divides by 256: an opaque 255 would come
    // out as 255 * 255 >> 8 = 254, and a screen value of 200 under a clear pixel as 199.
    if (A == 0) return d;
    if (A == 255) return p;
    const uint32_t inv = 255u - A;
    // Each product is cut down separately, so results sit slightly below BlendFill's: 200 over 100
    // at A 128 gives 100 + 49 = 149.
    auto ch = [&](int shift, uint32_t mul) {
        return ((((p >> shift) & 0xFF) * mul) >> 8) + ((((d >> shift) & 0xFF) * inv) >> 8);
    };
    // Alpha takes 255 as its multiplier where the colours take A. Over an opaque screen pixel, A
    // 128 gives 127 + 126 = 253.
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

// PlainBlend's formula for four pixels; PlainRowAvx2 calls it twice for its eight. mul holds A in
// the colour lanes and 255 in the alpha lane. Products reach at most 65025, so the low 16 bits
// that mullo keeps are the whole product. Clear and opaque pixels are not handled here; the caller
// puts them right.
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
        // Eight clear pixels leave the row untouched, without even reading it; eight opaque ones
        // are stored as they are. Only mixed groups pay for the blend.
        if (_mm256_movemask_epi8(clear) == -1) continue;
        if (_mm256_movemask_epi8(solid) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), p);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + i));
        // Unpacking and packing both work within each 128-bit half, so the pixels return to their
        // original order with no extra permute.
        __m256i out = _mm256_packus_epi16(PlainEight(_mm256_unpacklo_epi8(p, zero), _mm256_unpacklo_epi8(d, zero)),
                                          PlainEight(_mm256_unpackhi_epi8(p, zero), _mm256_unpackhi_epi8(d, zero)));
        // The formula is off by one at both ends of the alpha range, so opaque pixels are taken
        // from the source again and clear ones from the screen, matching PlainBlend's early
        // returns.
        out = _mm256_blendv_epi8(out, p, solid);
        out = _mm256_blendv_epi8(out, d, clear);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i), out);
    }
    return i;
}

// Div255 on 16-bit lanes: mulhi drops the low 16 bits of the product and the shift drops 7 more,
// 23 together. For 25500 the product is 838873500, and shifting it by 23 gives 100. The multiply
// must be unsigned, as 0x8081 is negative in a signed lane.
WV_AVX2_INLINE __m256i Div255Eight(__m256i v) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(v, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Tints four pixels and, if asked, blends them over d16. The blend uses the tinted alpha, not the
// source's. With 255 in the alpha lane of mul, dividing A * 255 by 255 gives back exactly A, which
// is the scalar code's A + dst alpha term.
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
    // The lanes must follow the unpacked byte order, blue lowest and alpha highest, so that each
    // channel meets its own modulation.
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

// Each loop carries on from the i where the one before stopped. With AVX2, a row of 23 pixels is
// done as 16, then 4, then 3 singly; without it, the SSE2 loop takes 20 and the scalar one 3.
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
        // SSE2 has no per-byte blend instruction, so masks choose: opaque pixels come from the
        // source, clear ones from the screen, the rest from the blend.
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
    // Reference arithmetic for one pixel, rounding down at every division. An opaque source red of
    // 200 with r 128 and a 128 becomes 100 with A 128; over a screen value of 100 that gives 50 +
    // 49 = 99. The vector versions divide at the same points, and merging two divisions into one
    // would change results.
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
    // Runs ahead of the SSE2 loop, which then finds fewer than eight pixels left.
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

// Copies a w by h block from (sx, sy) in the source to (x, y) on the surface, without resizing.
// Only the target side is cut, to the clip and the surface; the source's size is not known here,
// so the caller must keep the block inside the picture. Source and surface memory must not
// overlap, since unblended rows go through memcpy.
void ModulatedCopy(SDL_Surface* s, const PixelClip& clip, const uint32_t* pixels, int pitch, int sx, int sy, int w,
                   int h, int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a, bool blend) {
    if (!s || !pixels || w <= 0 || h <= 0) return;
    int x0 = std::max({x, clip.x, 0}), y0 = std::max({y, clip.y, 0});
    int x1 = std::min({x + w, clip.x + clip.w, s->w}), y1 = std::min({y + h, clip.y + clip.h, s->h});
    if (x1 <= x0 || y1 <= y0) return;
    // Reads s->pixels on each call, so it may be used only between lock and unlock.
    auto rowAt = [&](int yy) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + yy * s->pitch) + x0;
    };
    // Shifts the source by whatever was cut from the target: with x -3 and sx 10, x0 is 0 and
    // reading starts at source column 13.
    auto srcAt = [&](int yy) {
        return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) +
                                                 static_cast<size_t>(sy + yy - y) * pitch) +
               (sx + x0 - x);
    };
    // Not just a shortcut: PlainRow divides by 256 where ModulatedRow divides by 255, so sending
    // an untinted blend down the other path would change its pixels.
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

// Unlike ModulatedCopy this does not cut its target: a rectangle that sticks out of the surface
// draws nothing. The source rectangle must lie inside the picture, and sw and sh must be below
// 65536 to survive the shift into 16.16.
void ScaledCopy(SDL_Surface* s, const uint32_t* pixels, int pitch, int sx, int sy, int sw, int sh, int x, int y, int w,
                int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (!s || !pixels || sw <= 0 || sh <= 0 || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > s->w || y + h > s->h) return;
    // SDL's nearest sampling: 16.16 steps from half a step in, the same columns on every row.
    const uint32_t stepX = (static_cast<uint32_t>(sw) << 16) / static_cast<uint32_t>(w);
    const uint32_t stepY = (static_cast<uint32_t>(sh) << 16) / static_cast<uint32_t>(h);
    std::vector<int> columns(static_cast<size_t>(w));
    // Two source columns stretched over four give a step of 32768 and positions 16384, 49152,
    // 81920 and 114688, so columns 0, 0, 1, 1. Starting half a step in keeps the last position
    // below sw.
    for (uint32_t i = 0, pos = stepX / 2; i < columns.size(); ++i, pos += stepX) columns[i] = sx + static_cast<int>(pos >> 16);
    std::vector<uint32_t> line(static_cast<size_t>(w));
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    int lineOf = -1;
    for (uint32_t j = 0, pos = stepY / 2; j < static_cast<uint32_t>(h); ++j, pos += stepY) {
        const int from = sy + static_cast<int>(pos >> 16);
        // When enlarging, several target rows share one source row, so its pixels are gathered
        // once and reused. ModulatedRow only reads line, which keeps it valid for the next row.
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

namespace {
// Serves for doubled screen coordinates and for whole texel coordinates. It is 64 bits wide
// because screen values may reach two million, and their products in Cross far exceed 32 bits.
struct GridPoint {
    int64_t x = 0, y = 0;
};

// (b - a) x (c - a): twice the signed area of the triangle abc.
int64_t Cross(GridPoint a, GridPoint b, int64_t cx, int64_t cy) { return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x); }

// Whether the edge ab is a top or a left edge, whose pixels the triangle keeps.
bool TopLeft(GridPoint a, GridPoint b, bool clockwise) {
    // Two triangles that share an edge walk it in opposite directions, so only one of them sees it
    // as top or left. With y pointing down, a clockwise triangle has its top edge running right
    // and its left edges running up.
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

int64_t FloorDiv(int64_t n, int64_t d) {  // d > 0
    // C++ division rounds toward zero, so a negative inexact quotient goes one lower: -7 / 2 is -3
    // here and becomes -4.
    const int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

bool FitsInt(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }
}  // namespace

// Draws one textured triangle in a single colour. False means nothing was drawn because the
// triangle is outside what this code handles, such as corners of different colours; every such
// check comes before the first pixel is written. True also covers triangles that turn out to touch
// no pixel.
bool TriangleCopy(SDL_Surface* s, const PixelClip& clip, const uint32_t* pixels, int pitch, int texW, int texH,
                  const SDL_Vertex& va, const SDL_Vertex& vb, const SDL_Vertex& vc) {
    if (!s || !pixels || texW <= 0 || texH <= 0) return false;
    auto same = [](SDL_Color p, SDL_Color q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; };
    if (!same(va.color, vb.color) || !same(va.color, vc.color)) return false;
    const uint8_t r = va.color.r, g = va.color.g, b = va.color.b, a = va.color.a;
    // Screen corners on a half-pixel grid (whole pixels doubled), so a pixel's centre is odd.
    const SDL_Vertex* corners[3] = {&va, &vb, &vc};
    GridPoint d[3], t[3];
    for (int i = 0; i < 3; ++i) {
        const SDL_FPoint p = corners[i]->position, uv = corners[i]->tex_coord;
        // Written as a negated test so that NaN, which fails every comparison, is refused too. The
        // bound also keeps the casts to int below within range.
        if (!(std::fabs(p.x) < 1e6f && std::fabs(p.y) < 1e6f && uv.x >= 0 && uv.y >= 0 && uv.x <= 1 && uv.y <= 1))
            return false;
        d[i] = {int64_t{static_cast<int>(p.x)} * 2, int64_t{static_cast<int>(p.y)} * 2};
        t[i] = {static_cast<int>(uv.x * static_cast<float>(texW)), static_cast<int>(uv.y * static_cast<float>(texH))};
    }
    int64_t area = Cross(d[0], d[1], d[2].x, d[2].y);
    if (area == 0) return true;  // a flat triangle covers no pixel
    // The weights reach the corners' largest texel coordinates themselves: those step one back in.
    auto stepIn = [&](int64_t GridPoint::*axis) {
        const int64_t lo = std::min({t[0].*axis, t[1].*axis, t[2].*axis});
        const int64_t hi = std::max({t[0].*axis, t[1].*axis, t[2].*axis});
        if (hi > lo)
            for (GridPoint& p : t)
                if (p.*axis == hi) --(p.*axis);
    };
    // On a picture 64 texels wide, corners at 0 and 64 become 0 and 63. If all three corners agree
    // on an axis, that axis is left alone.
    stepIn(&GridPoint::x);
    stepIn(&GridPoint::y);
    // Catches what stepIn left alone: three corners all at u = 1 would still read one column past
    // the picture.
    for (const GridPoint& p : t)
        if (p.x >= texW || p.y >= texH) return false;
    const bool clockwise = area > 0;
    area = std::abs(area);
    // For a right triangle with legs of 2000 and 1000 pixels, the doubled grid gives an area of
    // 8000000; a third corner at texel 300 makes 2400000000, which is above the 32-bit limit, so
    // it is refused.
    if (!FitsInt(area) || !FitsInt(t[2].x * area) || !FitsInt(t[2].y * area)) return false;

    // The bounding box in whole pixels, cut to the surface and the clip.
    const int64_t minX = std::min({d[0].x, d[1].x, d[2].x}), maxX = std::max({d[0].x, d[1].x, d[2].x});
    const int64_t minY = std::min({d[0].y, d[1].y, d[2].y}), maxY = std::max({d[0].y, d[1].y, d[2].y});
    const int64_t bx = minX >> 1, by = minY >> 1, bw = (maxX - minX) >> 1, bh = (maxY - minY) >> 1;
    if (bw <= 0 || bh <= 0) return true;
    const int64_t x0 = std::max({bx, int64_t{0}, int64_t{clip.x}}), y0 = std::max({by, int64_t{0}, int64_t{clip.y}});
    const int64_t x1 = std::min({bx + bw, int64_t{s->w}, int64_t{clip.x} + clip.w});
    const int64_t y1 = std::min({by + bh, int64_t{s->h}, int64_t{clip.y} + clip.h});
    if (x1 <= x0 || y1 <= y0) return true;

    // Edge weights at the first pixel's centre, and their steps a pixel right and a row down.
    const int64_t sign = clockwise ? 1 : -1;
    const int64_t px = x0 * 2 + 1, py = y0 * 2 + 1;
    // Each weight belongs to the corner opposite its edge, so row0 uses corners 1 and 2. The sign
    // makes weights non-negative inside for either winding, and the three add up to area.
    int64_t row0 = Cross(d[1], d[2], px, py) * sign, row1 = Cross(d[2], d[0], px, py) * sign,
            row2 = Cross(d[0], d[1], px, py) * sign;
    // A pixel is two grid units wide, hence the factor 2.
    const int64_t dx0 = (d[1].y - d[2].y) * 2 * sign, dx1 = (d[2].y - d[0].y) * 2 * sign, dx2 = (d[0].y - d[1].y) * 2 * sign;
    const int64_t dy0 = (d[2].x - d[1].x) * 2 * sign, dy1 = (d[0].x - d[2].x) * 2 * sign, dy2 = (d[1].x - d[0].x) * 2 * sign;
    // Weights are whole numbers, so a bias of -1 turns "at least 0" into "above 0". A pixel centre
    // lying exactly on a shared edge is then drawn by one triangle only; drawn twice, a
    // translucent picture would show a seam.
    const int64_t bias0 = TopLeft(d[1], d[2], clockwise) ? 0 : -1, bias1 = TopLeft(d[2], d[0], clockwise) ? 0 : -1,
                  bias2 = TopLeft(d[0], d[1], clockwise) ? 0 : -1;
    // texel = (w0 * (t0 - t2) + w1 * (t1 - t2) + t2 * area) / area, stepped as a quotient and a
    // remainder along a run (the numerator is never negative inside the triangle).
    const int64_t ux0 = t[0].x - t[2].x, ux1 = t[1].x - t[2].x, uy0 = t[0].y - t[2].y, uy1 = t[1].y - t[2].y;
    const int64_t stepU = dx0 * ux0 + dx1 * ux1, stepV = dx0 * uy0 + dx1 * uy1;
    // Rounding down keeps the remainder between 0 and area - 1 even for negative steps: a step of
    // -7 with area 4 splits into -2 and 1. The pixel loop then only ever carries upward.
    const int64_t stepUq = FloorDiv(stepU, area), stepUr = stepU - stepUq * area;
    const int64_t stepVq = FloorDiv(stepV, area), stepVr = stepV - stepVq * area;
    const int width = static_cast<int>(x1 - x0);
    // One row's texels, kept between calls: a turned picture is a few triangles every frame.
    static thread_local std::vector<uint32_t> line;
    // The buffer only grows, so wide rows stop allocating after the first; entries beyond the
    // current run hold old pixels and are not read.
    if (line.size() < static_cast<size_t>(width)) line.resize(static_cast<size_t>(width));
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    for (int64_t y = y0; y < y1; ++y, row0 += dy0, row1 += dy1, row2 += dy2) {
        // The run of pixels whose three weights (with their biases) are not negative.
        int64_t lo = 0, hi = width - 1;
        // Solves w + k * step >= 0 for k and narrows lo..hi. With w -7 and step 4, the first k is
        // 2, since -7 + 8 = 1 but -7 + 4 = -3; with w 7 and step -4, the last is 1. A zero step
        // keeps or drops the whole row.
        auto keep = [&](int64_t w, int64_t step) {
            if (step > 0) lo = std::max(lo, -FloorDiv(w, step));
            else if (step < 0) hi = std::min(hi, FloorDiv(w, -step));
            else if (w < 0) hi = -1;
        };
        keep(row0 + bias0, dx0);
        keep(row1 + bias1, dx1);
        keep(row2 + bias2, dx2);
        if (lo > hi) continue;
        // The biases decide coverage only; texels use the plain weights. The third weight is not
        // needed, as it equals area - w0 - w1 and is already folded into the t[2] * area term.
        const int64_t w0 = row0 + lo * dx0, w1 = row1 + lo * dx1;
        const int64_t nu = w0 * ux0 + w1 * ux1 + t[2].x * area, nv = w0 * uy0 + w1 * uy1 + t[2].y * area;
        int64_t u = nu / area, ur = nu % area, v = nv / area, vr = nv % area;
        const int n = static_cast<int>(hi - lo + 1);
        for (int i = 0; i < n; ++i) {
            line[static_cast<size_t>(i)] =
                *(reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) + v * pitch) + u);
            // Without branches: the carries of a turned picture's steps follow no pattern.
            ur += stepUr;
            vr += stepVr;
            // Both remainder and step are below area, so their sum is below twice area and one
            // carry is enough. Negating a carry of 1 gives all one bits, which makes the mask
            // subtract area; a carry of 0 subtracts nothing.
            const int64_t carryU = ur >= area, carryV = vr >= area;
            u += stepUq + carryU;
            ur -= area & -carryU;
            v += stepVq + carryV;
            vr -= area & -carryV;
        }
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch) + x0 + lo;
        // Blends even when the colour is plain white, so an untinted triangle is rounded as
        // ModulatedRow does it, not as PlainRow would.
        ModulatedRow(row, line.data(), n, r, g, b, a, true);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return true;
}

}  // namespace eng
