// The opaque middle of a picture: a rectangle whose every pixel is fully opaque, as large as the
// picture's shape allows (a rounded panel's inside, all of a photo). The software renderer
// copies that part without blending and blends only the rim around it.
#pragma once
#include "engine/render/SpriteRegistry.h"

namespace eng {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    long long Area() const { return Empty() ? 0 : static_cast<long long>(w) * h; }
    bool operator==(const PixelRect&) const = default;
};

// Grown from the centre pixel; empty when that pixel is not opaque (a ring, an icon with a hole).
PixelRect OpaqueInterior(const SpriteImage& img);

}  // namespace eng
