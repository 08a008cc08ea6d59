// Translucent rectangle fills and tinted copies straight into an ARGB8888 (or XRGB8888) surface,
// several times faster than SDL's per-pixel paths: the software renderer's heaviest cases (dim
// overlays, panels, tinted and fading pictures).
#pragma once
#include <cstdint>

struct SDL_Surface;
struct SDL_Vertex;

namespace eng {

// Whether the untinted blended copy below is SDL's own here: SDL picks its blend by processor, and
// the one followed is the x86 one.
#if defined(__SSE2__)
inline constexpr bool kPlainCopyIsSdls = true;
#else
inline constexpr bool kPlainCopyIsSdls = false;
#endif

// dst = src * a + dst * (1 - a) per channel, alpha channel included (as SDL's blend mode),
// over the rect clipped to the surface. Colour components and alpha in 0..255.
void BlendFill(SDL_Surface* surface, int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// Source rectangle (sx, sy, w, h) of an ARGB8888 picture (`pitch` bytes a row) copied to (x, y),
// clipped to `clip` and the surface, each source channel scaled by (r, g, b, a) / 255 and then
// blended over what is there (or, when !blend, written in its place; a must then be 255). The
// same pixels as SDL's software copy of a texture with that colour and alpha modulation. With no
// modulation at all (every factor 255) it is SDL's plain copy instead: a row copy, or SDL's own
// blend for pictures with alpha, which follows other arithmetic (its x86 form; see
// kPlainCopyIsSdls).
struct PixelClip {
    int x = 0, y = 0, w = 0, h = 0;
};
void ModulatedCopy(SDL_Surface* surface, const PixelClip& clip, const uint32_t* pixels, int pitch, int sx, int sy, int w,
                   int h, int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a, bool blend);

// Source rectangle (sx, sy, sw, sh) resized to (x, y, w, h) by nearest sampling and blended over
// what is there, each source channel scaled by (r, g, b, a) / 255 (all 255: none): the same pixels
// as SDL's resized software copy of a texture drawn with nearest sampling. The whole of the
// destination must lie on the surface and inside any clip (SDL clips a resized copy by its own
// rounding); nothing is drawn otherwise.
void ScaledCopy(SDL_Surface* surface, const uint32_t* pixels, int pitch, int sx, int sy, int sw, int sh, int x, int y,
                int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

// A textured triangle drawn as SDL's software renderer draws one from SDL_RenderGeometry, from a
// blending picture of texW x texH: corners cut to whole pixels, pixels whose centres lie inside
// (shared edges by the top-left rule), each the texel its barycentric weights pick, tinted by the
// corners' colour and blended by SDL's generic arithmetic, kept to `clip` and the surface. False,
// with nothing drawn, for corners of different colours, texels that would fall outside the
// picture, or sums that would overflow SDL's: SDL's own draw is the one to take then.
bool TriangleCopy(SDL_Surface* surface, const PixelClip& clip, const uint32_t* pixels, int pitch, int texW, int texH,
                  const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);

}  // namespace eng
