#include "engine/render/OpaqueInterior.h"

#include <algorithm>
#include <vector>

namespace eng {

PixelRect OpaqueInterior(const SpriteImage& img) {
    if (!img.Valid()) return {};
    const int w = img.width, h = img.height, cx = w / 2, cy = h / 2;
    auto opaque = [&](int x, int y) { return img.rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] == 255; };
    if (!opaque(cx, cy)) return {};
    // Each row's opaque run through the centre column.
    int top = cy, bottom = cy + 1;
    while (top > 0 && opaque(cx, top - 1)) --top;
    while (bottom < h && opaque(cx, bottom)) ++bottom;
    std::vector<int> left(static_cast<size_t>(h)), right(static_cast<size_t>(h));
    for (int y = top; y < bottom; ++y) {
        int l = cx, r = cx + 1;
        while (l > 0 && opaque(l - 1, y)) --l;
        while (r < w && opaque(r, y)) ++r;
        left[static_cast<size_t>(y)] = l;
        right[static_cast<size_t>(y)] = r;
    }
    // Growing up (and down) from the centre row the run can only narrow; each narrowing is a
    // candidate top (bottom) edge, taken as far out as that width reaches.
    struct Edge {
        int at, l, r;
    };
    std::vector<Edge> ups, downs;
    int l = 0, r = w;
    for (int y = cy; y >= top; --y) {
        l = std::max(l, left[static_cast<size_t>(y)]);
        r = std::min(r, right[static_cast<size_t>(y)]);
        if (y == top || std::max(l, left[static_cast<size_t>(y - 1)]) != l || std::min(r, right[static_cast<size_t>(y - 1)]) != r)
            ups.push_back({y, l, r});
    }
    l = 0, r = w;
    for (int y = cy; y < bottom; ++y) {
        l = std::max(l, left[static_cast<size_t>(y)]);
        r = std::min(r, right[static_cast<size_t>(y)]);
        if (y + 1 == bottom || std::max(l, left[static_cast<size_t>(y + 1)]) != l ||
            std::min(r, right[static_cast<size_t>(y + 1)]) != r)
            downs.push_back({y + 1, l, r});
    }
    PixelRect best;
    for (const Edge& u : ups)
        for (const Edge& d : downs) {
            PixelRect c{std::max(u.l, d.l), u.at, std::min(u.r, d.r) - std::max(u.l, d.l), d.at - u.at};
            if (c.Area() > best.Area()) best = c;
        }
    return best;
}

}  // namespace eng
