// Translucent rectangle fill straight into an ARGB8888 (or XRGB8888) surface, several times
// faster than SDL's per-pixel blend; the software renderer's heaviest case (dim overlays, panels).
#pragma once
#include <cstdint>

struct SDL_Surface;

namespace eng {

// dst = src * a + dst * (1 - a) per channel, alpha channel included (as SDL's blend mode),
// over the rect clipped to the surface. Colour components and alpha in 0..255.
void BlendFill(SDL_Surface* surface, int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

}  // namespace eng
