// The built-in sprites, drawn from shapes with antialiased edges: white ones are meant to be
// tinted (circle, ring, panel, check, arrow, cross, icons), the rest carry their own colours.
#pragma once
#include <functional>
#include <vector>

#include "engine/Math.h"

namespace eng {

class SpriteRegistry;
struct SpriteImage;

constexpr const char* kPlaceholderSprite = "placeholder";

// circle, ring, panel, panel_small, button and bar (9-slice), white, glow, star, coin, heart,
// gift, lock, check, arrow, cross, bulb, gear, play, pause, plus, home, speaker, placeholder.
// The game's own pictures of the same names (SVG files) are drawn in their place.
void RegisterProceduralSprites(SpriteRegistry& registry);

// A small CPU canvas that fills signed-distance shapes (negative inside, in design pixels).
// With a scale the same design is drawn larger or smaller: shapes and paints still see design
// coordinates, edges stay one output pixel wide.
class SpriteCanvas {
public:
    SpriteCanvas(int width, int height, Vec2 scale = {1, 1});
    using Sdf = std::function<float(Vec2)>;
    using Paint = std::function<Color(Vec2)>;
    void Fill(const Sdf& shape, Color color);
    void Fill(const Sdf& shape, const Paint& paint);
    SpriteImage Take();
    int Width() const { return w_; }
    int Height() const { return h_; }

private:
    int w_, h_;
    Vec2 scale_;
    std::vector<float> px_;  // straight rgba floats
};

}  // namespace eng
