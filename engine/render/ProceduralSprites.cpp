/*
 * Draws the built-in icons, panels and glows from distance functions instead of picture files.
 * Each sprite is registered with a design size and a drawing function, and that function runs
 * later on a SpriteCanvas of the wanted output size. The shapes return a signed distance in design
 * units, negative inside, and Fill turns it into edge coverage and blends the paint over what
 * earlier fills left, so the order of fills is the order of layers. Shapes combine by arithmetic:
 * min joins two, max keeps their overlap, max with a negated distance cuts a hole, and abs(d) - t
 * makes a band 2t wide.
 */
#include "engine/render/ProceduralSprites.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/SpriteRegistry.h"

namespace eng {

SpriteCanvas::SpriteCanvas(int width, int height, Vec2 scale)
    : w_(width), h_(height), scale_(scale), px_(static_cast<size_t>(width) * height * 4, 0.f) {}

void SpriteCanvas::Fill(const Sdf& shape, Color color) {
    Fill(shape, [color](Vec2) { return color; });
}

void SpriteCanvas::Fill(const Sdf& shape, const Paint& paint) {
    // One factor has to serve both axes, so it is the geometric mean. At scale 2 a point .25 units
    // outside the edge is half a pixel away and gets no cover, while a point right on the edge
    // gets .5.
    const float k = std::sqrt(scale_.x * scale_.y);  // design distance -> output pixels
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            // Samples at the pixel's centre, taken back to design units: pixel 0 at scale 2 lies
            // at .25.
            Vec2 p{(x + .5f) / scale_.x, (y + .5f) / scale_.y};
            float cover = Clamp01(.5f - shape(p) * k);  // one-pixel ramp across the edge
            if (cover <= 0) continue;
            Color c = paint(p);
            float a = c.a * cover;
            float* d = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
            // Source-over with straight, not premultiplied, alpha: colours are weighted by their
            // alpha and divided by the result. White at .5 over opaque black gives alpha 1 and
            // grey .5.
            float outA = a + d[3] * (1 - a);
            // A fully transparent paint over an empty pixel would otherwise divide by zero below.
            if (outA <= 0) continue;
            d[0] = (c.r * a + d[0] * d[3] * (1 - a)) / outA;
            d[1] = (c.g * a + d[1] * d[3] * (1 - a)) / outA;
            d[2] = (c.b * a + d[2] * d[3] * (1 - a)) / outA;
            // Stored last, because the three colour lines still need the old alpha.
            d[3] = outA;
        }
}

SpriteImage SpriteCanvas::Take() {
    SpriteImage img;
    img.width = w_;
    img.height = h_;
    img.rgba.resize(px_.size());
    // Rounds to the nearest byte, so .5 becomes 128 rather than 127.
    for (size_t i = 0; i < px_.size(); ++i)
        img.rgba[i] = static_cast<uint8_t>(std::lround(Clamp01(px_[i]) * 255.f));
    return img;
}

namespace {

using Sdf = SpriteCanvas::Sdf;

float Circle(Vec2 p, Vec2 c, float r) { return Vec2::Distance(p, c) - r; }

// `half` is the full half-size with the rounding included, so a larger radius cuts into the
// corners without growing the box. A radius equal to the shorter half-size makes a capsule, as in
// "bar": at its centre qx is -36 and qy 0, which gives -11.5.
float Box(Vec2 p, Vec2 c, Vec2 half, float radius) {
    float qx = std::abs(p.x - c.x) - half.x + radius, qy = std::abs(p.y - c.y) - half.y + radius;
    float outside = std::sqrt(std::max(qx, 0.f) * std::max(qx, 0.f) + std::max(qy, 0.f) * std::max(qy, 0.f));
    return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

// Distance to the nearest point of the line from a to b, less the half width, which gives round
// ends. The two points must differ, or the division is 0 / 0.
float Segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    Vec2 pa = p - a, ba = b - a;
    float h = Clamp01((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y));
    return (pa - ba * h).Length() - halfWidth;
}

// The size is the distance to the nearest edge, and the sign comes from counting edge crossings to
// the right of p. An empty list returns 1e30, which paints nothing. Neighbouring points must
// differ, as each edge goes through Segment. Callers subtract a few units from the result to swell
// the outline and round its corners.
float Polygon(Vec2 p, const std::vector<Vec2>& v) {
    float d = 1e30f;
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        d = std::min(d, Segment(p, v[j], v[i], 0));
        // With the same strict test at both ends, a corner level with p is not counted twice when
        // the outline passes through it, and a horizontal edge is skipped before the division by
        // its height.
        if (((v[i].y > p.y) != (v[j].y > p.y)) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, int points) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        // Starts at the top, as y runs down, and steps half a point at a time between outer and
        // inner corners. Five points give ten corners 36 degrees apart.
        float ang = -kPi / 2 + i * kPi / points;
        float r = i % 2 == 0 ? outer : inner;
        v.push_back({c.x + std::cos(ang) * r, c.y + std::sin(ang) * r});
    }
    return v;
}

// Turns the sample point, not the shape, so a shape tested with the result appears turned the
// other way.
Vec2 Rotate(Vec2 p, Vec2 c, float rad) {
    float cs = std::cos(rad), sn = std::sin(rad);
    Vec2 d = p - c;
    return {c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs};
}

SpriteCanvas::Paint VerticalGradient(Color top, Color bottom, float y0, float y1) {
    // Holds its colours and limits by value, as the paint outlives this call. y0 and y1 must
    // differ; beyond them the end colours go on.
    return [=](Vec2 p) { return Color::Lerp(top, bottom, Clamp01((p.y - y0) / (y1 - y0))); };
}

constexpr Color kWhite = Color::White();
constexpr Color kShine = Color(1, 1, 1, .35f);
Color Rgb(int r, int g, int b, float a = 1) { return Color::FromRGBA8(r, g, b).WithAlpha(a); }

constexpr Vec2 kMid{64, 64};

// Drawn on first use (start-up stays quick, and sprites nobody shows cost nothing), and again
// at each size the renderer shows them.
void Lazy(SpriteRegistry& reg, const char* name, int w, int h, std::function<void(SpriteCanvas&)> draw,
          SpriteBorder border = {}) {
    reg.AddVector(name, w, h, [w, h, draw = std::move(draw)](int outW, int outH) {
        // The scale lets `draw` keep to design coordinates at any output size. A 128-unit sprite
        // shown at 64 pixels has scale .5, and its first pixel samples design point 1.
        SpriteCanvas c(outW, outH, {static_cast<float>(outW) / w, static_cast<float>(outH) / h});
        draw(c);
        return c.Take();
    }, border);
}

// Nothing is drawn during registration. The stored drawing functions capture no locals, while the
// shapes inside them may refer to local points, because Fill is done with a shape before it
// returns.
void Register(SpriteRegistry& reg) {
    // A constant distance deep inside covers every pixel, with no soft edge at the border.
    Lazy(reg, "white", 4, 4, [](SpriteCanvas& c) { c.Fill([](Vec2) { return -10.f; }, kWhite); });
    Lazy(reg, "circle", 128, 128, [](SpriteCanvas& c) { c.Fill([&](Vec2 p) { return Circle(p, kMid, 63); }, kWhite); });
    Lazy(reg, "ring", 128, 128, [](SpriteCanvas& c) {
        c.Fill([&](Vec2 p) { return std::abs(Circle(p, kMid, 56)) - 7; }, kWhite);
    });
    // A halo: light that peaks on a thin circle and fades to nothing on both sides, for effects
    // drawn round something without hiding what is inside.
    Lazy(reg, "glow_ring", 128, 128, [](SpriteCanvas& c) {
        c.Fill([&](Vec2 p) { return std::abs(Circle(p, kMid, 52)) - 11; }, [](Vec2 p) {
            float d = std::abs(Vec2::Distance(p, kMid) - 52) / 11;
            float t = Clamp01(1 - d);
            // Smoothstep: full at radius 52, .5 at 57.5 and zero at 63, where the band itself
            // ends, so no hard edge shows.
            return kWhite.WithAlpha(t * t * (3 - 2 * t));
        });
        c.Fill([&](Vec2 p) { return std::abs(Circle(p, kMid, 52)) - 1.2f; }, kWhite.WithAlpha(.9f));
    });
    Lazy(reg, "glow", 64, 64, [](SpriteCanvas& c) {
        c.Fill([](Vec2 p) { return Circle(p, {32, 32}, 32); },
               [](Vec2 p) { float t = Clamp01(1 - Vec2::Distance(p, {32, 32}) / 32); return kWhite.WithAlpha(t * t); });
    });
    // The border must hold the whole corner curve, or 9-slicing would stretch it: here the curve
    // ends at 1 + 28 = 29, within 32. The same goes for the other bordered sprites when a radius
    // changes.
    Lazy(reg, "panel", 96, 96, [](SpriteCanvas& c) { c.Fill([](Vec2 p) { return Box(p, {48, 48}, {47, 47}, 28); }, kWhite); },
            {32, 32, 32, 32});
    Lazy(reg, "panel_small", 48, 48, [](SpriteCanvas& c) { c.Fill([](Vec2 p) { return Box(p, {24, 24}, {23.5f, 23.5f}, 12); }, kWhite); },
            {16, 16, 16, 16});

    // A card on a panel (shop cards, deal tiles), meant to be tinted: its soft shadow, a rim a
    // shade darker than the tint, a face that darkens a little downwards and a light top edge.
    Lazy(reg, "card", 96, 96, [](SpriteCanvas& c) {
        c.Fill([](Vec2 p) { return Box(p, {48, 50}, {47, 45.5f}, 22); }, Color(0, 0, 0, .16f));
        c.Fill([](Vec2 p) { return Box(p, {48, 47}, {47, 45}, 21); }, Rgb(196, 190, 184));
        c.Fill([](Vec2 p) { return Box(p, {48, 46.5f}, {44.5f, 42.5f}, 19); }, VerticalGradient(kWhite, Rgb(242, 240, 236), 6, 88));
        c.Fill([](Vec2 p) { return std::max(std::abs(Box(p, {48, 46.5f}, {42.5f, 40.5f}, 17)) - 1.f, p.y - 30); }, kWhite.WithAlpha(.9f));
    }, {30, 30, 30, 30});

    // A raised plate for buttons, meant to be tinted: a thin darker rim, a lip below, and a face
    // that lightens towards the top.
    Lazy(reg, "button", 96, 96, [](SpriteCanvas& c) {
        Color rim = Rgb(128, 128, 128), lip = Rgb(158, 158, 158);
        c.Fill([](Vec2 p) { return Box(p, {48, 48}, {47.5f, 47.5f}, 28); }, rim);
        c.Fill([](Vec2 p) { return Box(p, {48, 48.5f}, {45, 44.5f}, 26); }, lip);
        // The face ends at 84.5 and the lip at 93, which leaves 8.5 units of lip in sight below.
        c.Fill([](Vec2 p) { return Box(p, {48, 44}, {45, 40.5f}, 25); }, VerticalGradient(Rgb(240, 240, 240), Rgb(212, 212, 212), 6, 84));
        c.Fill([](Vec2 p) { return Box(p, {48, 21}, {38, 12}, 12); }, kWhite.WithAlpha(.7f));
    }, {34, 34, 34, 34});

    // A progress bar: a white capsule with a soft lower shade, meant to be tinted.
    Lazy(reg, "bar", 96, 24, [](SpriteCanvas& c) {
        c.Fill([](Vec2 p) { return Box(p, {48, 12}, {47.5f, 11.5f}, 11.5f); }, Rgb(205, 205, 205));
        c.Fill([](Vec2 p) { return Box(p, {48, 10.5f}, {46, 9.5f}, 9.5f); }, VerticalGradient(kWhite, Rgb(232, 232, 232), 2, 20));
    }, {12, 0, 12, 0});

    Lazy(reg, "star", 128, 128, [](SpriteCanvas& c) {
        auto pts = StarPoints({64, 68}, 60, 27, 5);
        c.Fill([&](Vec2 p) { return Polygon(p, pts) - 3; }, Rgb(214, 120, 10));
        auto in = StarPoints({64, 68}, 50, 22, 5);
        c.Fill([&](Vec2 p) { return Polygon(p, in) - 1; }, VerticalGradient(Rgb(255, 236, 110), Rgb(255, 176, 20), 15, 115));
        // The max with p.y - 62 keeps only the part of the star above that height.
        c.Fill([&](Vec2 p) { return std::max(Polygon(p, in) - 1, p.y - 62); }, kShine);
    });
    Lazy(reg, "coin", 128, 128, [](SpriteCanvas& c) {
        c.Fill([&](Vec2 p) { return Circle(p, kMid, 62); }, Rgb(190, 120, 16));
        c.Fill([&](Vec2 p) { return Circle(p, kMid, 55); }, VerticalGradient(Rgb(255, 226, 96), Rgb(246, 170, 28), 10, 118));
        c.Fill([&](Vec2 p) { return std::abs(Circle(p, kMid, 43)) - 2.5f; }, Rgb(214, 140, 20));
        auto pts = StarPoints({64, 66}, 26, 11, 5);
        c.Fill([&](Vec2 p) { return Polygon(p, pts) - 1; }, Rgb(255, 244, 180));
        // The small circle reaches about 58.8 units from the middle, so it is cut to the face's 55
        // to keep the shine off the rim.
        c.Fill([&](Vec2 p) { return std::max(Circle(p, kMid, 55), Circle(p, {48, 40}, 30)); }, kWhite.WithAlpha(.18f));
    });
    Lazy(reg, "heart", 128, 128, [](SpriteCanvas& c) {
        std::vector<Vec2> pts;
        for (int i = 0; i < 96; ++i) {
            float t = i * 2 * kPi / 96, s = std::sin(t);
            float x = 16 * s * s * s;
            // The curve has y pointing up, hence the subtraction below: t = 0 gives 5 and the
            // notch at 42.5, t = pi gives -17 and the tip at 119.5.
            float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
            pts.push_back({64 + x * 3.5f, 60 - y * 3.5f});
        }
        c.Fill([&](Vec2 p) { return Polygon(p, pts); }, VerticalGradient(Rgb(255, 92, 110), Rgb(210, 24, 52), 10, 118));
        // Stretching the sample point's y by 1.4 flattens the circle into an ellipse, 11 units
        // across and about 7.9 down from its centre.
        c.Fill([](Vec2 p) { return Circle(p * Vec2{1, 1.4f}, Vec2{40, 36 * 1.4f}, 11); }, kWhite.WithAlpha(.45f));
    });
    Lazy(reg, "gift", 128, 128, [](SpriteCanvas& c) {
        Color red = Rgb(226, 52, 64), dark = Rgb(186, 30, 46), ribbon = Rgb(255, 210, 60);
        c.Fill([](Vec2 p) { return Box(p, {64, 86}, {42, 32}, 6); }, red);
        c.Fill([](Vec2 p) { return Box(p, {64, 50}, {50, 12}, 5); }, dark);
        c.Fill([](Vec2 p) { return std::min(Box(p, {64, 86}, {7, 32}, 1), Box(p, {64, 50}, {7, 12}, 1)); }, ribbon);
        c.Fill([](Vec2 p) { return std::min(std::abs(Circle(p, {48, 26}, 11)) - 4.5f, std::abs(Circle(p, {80, 26}, 11)) - 4.5f); }, ribbon);
        c.Fill([](Vec2 p) { return Circle(p, {64, 36}, 7); }, ribbon);
    });
    Lazy(reg, "lock", 128, 128, [](SpriteCanvas& c) {
        // The ring is cut at y = 60, a little below the body's top at 58, so the body painted
        // afterwards hides the cut ends.
        c.Fill([](Vec2 p) { return std::max(std::abs(Circle(p, {64, 50}, 25)) - 7, p.y - 60); }, Rgb(170, 176, 190));
        c.Fill([](Vec2 p) { return std::max(std::abs(Box(p, {64, 58}, {25, 4}, 0)) - 7, -Box(p, {64, 44}, {40, 16}, 0)); },
               Rgb(170, 176, 190));
        c.Fill([](Vec2 p) { return Box(p, {64, 88}, {38, 30}, 10); }, VerticalGradient(Rgb(255, 206, 70), Rgb(232, 150, 20), 58, 118));
        c.Fill([](Vec2 p) { return std::min(Circle(p, {64, 82}, 9), Segment(p, {64, 84}, {64, 102}, 4)); }, Rgb(110, 70, 10));
    });
    Lazy(reg, "check", 128, 128, [](SpriteCanvas& c) {
        c.Fill([](Vec2 p) { return std::min(Segment(p, {26, 66}, {52, 92}, 11), Segment(p, {52, 92}, {102, 36}, 11)); }, kWhite);
    });
    Lazy(reg, "arrow", 128, 128, [](SpriteCanvas& c) {
        std::vector<Vec2> head{{70, 26}, {110, 64}, {70, 102}};
        c.Fill([&](Vec2 p) { return std::min(Segment(p, {20, 64}, {80, 64}, 10), Polygon(p, head) - 3); }, kWhite);
    });
    Lazy(reg, "cross", 128, 128, [](SpriteCanvas& c) {
        c.Fill([](Vec2 p) { return std::min(Segment(p, {30, 30}, {98, 98}, 11), Segment(p, {98, 30}, {30, 98}, 11)); }, kWhite);
    });
    Lazy(reg, "bulb", 128, 128, [](SpriteCanvas& c) {
        std::vector<Vec2> neck{{44, 64}, {84, 64}, {76, 92}, {52, 92}};
        // Glass and neck are joined in one fill so the gradient runs through both and no soft edge
        // shows between them.
        c.Fill([&](Vec2 p) { return std::min(Circle(p, {64, 50}, 34), Polygon(p, neck) - 2); },
               VerticalGradient(Rgb(255, 244, 140), Rgb(255, 196, 30), 16, 92));
        c.Fill([](Vec2 p) { return std::min(Box(p, {64, 100}, {14, 5}, 3), Box(p, {64, 112}, {11, 5}, 3)); }, Rgb(150, 156, 170));
        // The added terms thin the band to the right of 50 and below 44, leaving a tapering arc at
        // the upper left. At x = 56 the first term is 3 and has used up the half width.
        c.Fill([](Vec2 p) { return std::abs(Circle(p, {64, 50}, 22)) - 3 + std::max(0.f, (p.x - 50) * .5f) + std::max(0.f, (p.y - 44) * .5f); },
               kWhite.WithAlpha(.7f));
    });
    Lazy(reg, "gear", 128, 128, [](SpriteCanvas& c) {
        c.Fill([&](Vec2 p) {
            float d = Circle(p, kMid, 42);
            // One tooth, turned in steps of 45 degrees. It reaches down to y = 31 while the disc
            // begins at 22, so the two join without a gap.
            for (int k = 0; k < 8; ++k) d = std::min(d, Box(Rotate(p, kMid, k * kPi / 4), {64, 17}, {11, 14}, 4));
            // The hole is cut after the teeth are joined on, so it goes through the whole shape.
            return std::max(d, -Circle(p, kMid, 17));
        }, kWhite);
    });
    Lazy(reg, "play", 128, 128, [](SpriteCanvas& c) {
        std::vector<Vec2> tri{{40, 26}, {104, 64}, {40, 102}};
        c.Fill([&](Vec2 p) { return Polygon(p, tri) - 5; }, kWhite);
    });
    Lazy(reg, "pause", 128, 128, [](SpriteCanvas& c) {
        c.Fill([](Vec2 p) { return std::min(Box(p, {44, 64}, {12, 38}, 5), Box(p, {84, 64}, {12, 38}, 5)); }, kWhite);
    });
    Lazy(reg, "plus", 128, 128, [](SpriteCanvas& c) {
        c.Fill([](Vec2 p) { return std::min(Segment(p, {64, 22}, {64, 106}, 11), Segment(p, {22, 64}, {106, 64}, 11)); }, kWhite);
    });
    Lazy(reg, "home", 128, 128, [](SpriteCanvas& c) {
        std::vector<Vec2> roof{{64, 16}, {116, 62}, {12, 62}};
        c.Fill([&](Vec2 p) {
            float d = std::min(Polygon(p, roof) - 2, Box(p, {64, 84}, {34, 30}, 3));
            // The door reaches to 116, past the walls' foot at 114, so it is open at the bottom.
            return std::max(d, -Box(p, {64, 98}, {10, 18}, 3));
        }, kWhite);
    });
    Lazy(reg, "speaker", 128, 128, [](SpriteCanvas& c) {
        std::vector<Vec2> cone{{18, 48}, {40, 48}, {66, 24}, {66, 104}, {40, 80}, {18, 80}};
        c.Fill([&](Vec2 p) {
            float d = Polygon(p, cone) - 2;
            for (float r : {20.f, 38.f}) d = std::min(d, std::max(std::abs(Circle(p, {66, 64}, r)) - 5, std::abs(p.y - 64) - (p.x - 66)));  // arcs in a 90 degree wedge
            return d;
        }, kWhite);
    });
    // Neutral on purpose: grey plate with a soft cross, never the loud magenta of "missing".
    Lazy(reg, kPlaceholderSprite, 64, 64, [](SpriteCanvas& c) {
        c.Fill([](Vec2 p) { return Box(p, {32, 32}, {31, 31}, 8); }, Rgb(150, 154, 160));
        c.Fill([](Vec2 p) { return Box(p, {32, 32}, {27, 27}, 6); }, Rgb(182, 186, 192));
        c.Fill([](Vec2 p) { return std::max(std::min(Segment(p, {14, 14}, {50, 50}, 2), Segment(p, {50, 14}, {14, 50}, 2)), Box(p, {32, 32}, {26, 26}, 6)); },
               Rgb(150, 154, 160));
    });
}

}  // namespace

void RegisterProceduralSprites(SpriteRegistry& registry) { Register(registry); }

}  // namespace eng
