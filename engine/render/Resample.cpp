/*
 * Scales straight RGBA pictures in two stages. AxisTaps works out, for one axis, which source
 * indices feed each output index and how much; Resample then runs it once for columns and once for
 * rows and sums over every pairing of the two tap lists. Both axes pick their filter on their own,
 * so a picture can shrink in width while it grows in height.
 */
#include "engine/render/Resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {
namespace {

struct Tap {
    int index;
    float weight;
};

// Per destination index, the source indices and weights along one axis.
std::vector<std::vector<Tap>> AxisTaps(int srcN, int dstN) {
    std::vector<std::vector<Tap>> taps(static_cast<size_t>(dstN));
    // Source pixels per output pixel, above 1 when shrinking.
    float scale = static_cast<float>(srcN) / static_cast<float>(dstN);
    for (int d = 0; d < dstN; ++d) {
        auto& t = taps[static_cast<size_t>(d)];
        if (scale > 1) {
            // The output pixel covers [a, b) of the source, and each tap weighs its overlap with
            // that span. From 3 to 2 pixels, d = 0 covers 0 to 1.5: source 0 weighs 1 / 1.5 and
            // source 1 weighs 0.5 / 1.5.
            float a = d * scale, b = a + scale;
            for (int s = static_cast<int>(std::floor(a)); s < static_cast<int>(std::ceil(b)) && s < srcN; ++s) {
                float w = std::min(b, s + 1.f) - std::max(a, static_cast<float>(s));
                if (w > 0) t.push_back({s, w / scale});
            }
        } else {
            // Pixel centres are lined up, not left edges. From 2 to 4 pixels, d = 1 gives c =
            // 0.25, so 0.75 of source 0 and 0.25 of source 1.
            float c = (d + .5f) * scale - .5f;
            int s0 = static_cast<int>(std::floor(c));
            float f = c - s0;
            // Clamping repeats the border pixel and keeps the weights adding up to 1.
            t.push_back({std::clamp(s0, 0, srcN - 1), 1 - f});
            t.push_back({std::clamp(s0 + 1, 0, srcN - 1), f});
        }
    }
    return taps;
}

}  // namespace

SpriteImage Resample(const SpriteImage& src, int width, int height) {
    SpriteImage out;
    if (!src.Valid() || width <= 0 || height <= 0) return out;
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<size_t>(width) * height * 4);
    auto tx = AxisTaps(src.width, width), ty = AxisTaps(src.height, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (const Tap& vy : ty[static_cast<size_t>(y)])
                for (const Tap& vx : tx[static_cast<size_t>(x)]) {
                    const uint8_t* p = &src.rgba[(static_cast<size_t>(vy.index) * src.width + vx.index) * 4];
                    // Colour counts by its alpha as well, so clear pixels add none of theirs.
                    float w = vx.weight * vy.weight, pa = p[3] * w;
                    r += p[0] * pa;
                    g += p[1] * pa;
                    b += p[2] * pa;
                    a += pa;
                }
            uint8_t* o = &out.rgba[(static_cast<size_t>(y) * width + x) * 4];
            // Dividing by the summed alpha brings the colour back to straight form; a fully clear
            // pixel has nothing to divide by.
            if (a > 0) {
                o[0] = static_cast<uint8_t>(std::clamp(std::lround(r / a), 0L, 255L));
                o[1] = static_cast<uint8_t>(std::clamp(std::lround(g / a), 0L, 255L));
                o[2] = static_cast<uint8_t>(std::clamp(std::lround(b / a), 0L, 255L));
            } else {
                o[0] = o[1] = o[2] = 0;
            }
            o[3] = static_cast<uint8_t>(std::clamp(std::lround(a), 0L, 255L));
        }
    return out;
}

}  // namespace eng
