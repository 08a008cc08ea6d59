// A scene that uses every kind of draw command; the visual check and the benchmark share it.
#pragma once
#include <cmath>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/SpriteRegistry.h"

namespace rendertest {

// Adds to the list in order; sort, transform and clip hold for the commands after them until set
// again. Some positions are fixed and others are fractions of w and h, so the scene doesn't scale
// as a whole.
inline void BuildSampleScene(eng::DrawList& list, eng::SpriteRegistry& sprites, float w, float h) {
    using namespace eng;
    list.SetSort(-10, 0);
    list.Add(Gradient{{0, 0, w, h}, Color::FromRGBA8(38, 52, 112), Color::FromRGBA8(92, 40, 120), true});

    // Panel popped in slightly over-scaled, as the out-back tween leaves it for a moment.
    list.SetSort(0, 0);
    // Moves the origin to the panel's centre, so the boxes up to the button are relative to it. At
    // 1.04 the 600-wide panel is drawn 624 wide.
    list.SetTransform(Affine::TRS({w / 2, h * .36f}, 0, {1.04f, 1.04f}));
    list.Add(Sprite{sprites.Get("panel"), {-300, -260, 600, 520}, Color::FromRGBA8(250, 246, 236), true});
    list.AddRounded({-300, -260, 600, 90}, 28, Color::FromRGBA8(255, 160, 60));
    TextStyle title;
    title.fontSize = 44;
    title.bold = true;
    title.hAlign = HAlign::Center;
    title.vAlign = VAlign::Middle;
    list.AddText("Très bien ! « Génial »", {-300, -260, 600, 90}, title);

    TextStyle body;
    body.fontSize = 30;
    body.color = Color::FromRGBA8(60, 50, 80);
    body.hAlign = HAlign::Center;
    list.AddText("Prêt à jouer ? C’est l’été – où est ça…\nGrößer, schöner, <color=#d02060>Übung</color> für <color=orange>dich</color>: ä ö ü ß",
                 {-270, -150, 540, 140}, body);
    // Copies the body style, so the colour and centring carry over.
    TextStyle coins = body;
    coins.fontSize = 34;
    coins.bold = true;
    // The index in the sprite tag points into inlineSprites, which is filled through the returned
    // reference; entry 0 is the coin.
    auto& c = list.AddText("<sprite index=0> 1 250   <size=24><color=grey>+50</color></size>", {-270, 0, 540, 50}, coins);
    std::get<TextRun>(c.payload).inlineSprites = {sprites.Get("coin")};

    // Progress bar and a radial timer.
    list.AddRounded({-240, 70, 480, 34}, 17, Color::FromRGBA8(210, 200, 190));
    // Inset by 4 on each side of the 480x34 track, leaving 472x26; a fill of .62 covers about 293
    // of that width.
    list.Add(FilledImage{sprites.Get("white"), {-236, 74, 472, 26}, Color::FromRGBA8(90, 200, 90), .62f, FillMethod::Horizontal});
    list.AddCircle({200, 170}, 40, Color::FromRGBA8(220, 210, 200));
    // The 76-wide box is centred on (200, 170) like the disc before it, leaving a 2-unit rim.
    list.Add(FilledImage{sprites.Get("circle"), {162, 132, 76, 76}, Color::FromRGBA8(240, 90, 70), .7f, FillMethod::Radial});

    // Button: shadow, body, label.
    list.AddRounded({-150, 140, 300, 90}, 45, Color(0, 0, 0, .25f));
    // Shares the shadow's sort, so it has to be added after it to cover it.
    list.AddRounded({-154, 130, 300, 90}, 45, Color::FromRGBA8(70, 180, 90));
    TextStyle label = title;
    label.fontSize = 38;
    list.AddText("Weiter", {-154, 130, 300, 90}, label);

    // Sprite gallery.
    list.SetTransform({});
    list.SetSort(1, 0);
    // An unknown name makes Get return the placeholder and remember the name as missing.
    const char* names[] = {"coin", "star", "heart", "gift", "lock", "bulb", "gear", "check", "arrow",
                           "cross", "play", "pause", "plus", "home", "speaker", "ring", "no_such_sprite"};
    int i = 0;
    for (const char* n : names) {
        // Six to a row: i = 7 lands in column 1, row 1, at x = 142.
        float x = 30 + (i % 6) * 112.f, y = h * .66f + (i / 6) * 100.f;
        // One side must be a std::string, since comparing two char pointers compares addresses,
        // not letters.
        bool white = std::string(n) == "check" || n == std::string("arrow") || n == std::string("cross") ||
                     n == std::string("play") || n == std::string("pause") || n == std::string("plus") ||
                     n == std::string("home") || n == std::string("speaker") || n == std::string("ring") ||
                     n == std::string("gear");
        if (white) list.AddCircle({x + 40, y + 40}, 42, Color::FromRGBA8(60, 150, 230));
        list.AddImage(sprites.Get(n), {x + 8, y + 8, 64, 64});
        ++i;
    }

    // Line renderer and a particle burst.
    list.SetSort(2, 0);
    Polyline line;
    for (int k = 0; k <= 12; ++k) line.points.push_back({40 + k * 53.f, h * .62f + std::sin(k * .9f) * 30});
    line.width = 8;
    line.startColor = Color::FromRGBA8(255, 80, 80);
    line.endColor = Color::FromRGBA8(255, 230, 60, 120);
    list.Add(line);
    Particles burst;
    Particles squares;
    squares.shape = Particles::Shape::Square;
    for (int k = 0; k < 40; ++k) {
        float a = k * 2.4f, r = 40 + (k * 37 % 90);
        // % binds tighter than + and -, which keeps green within 180 to 249 and blue within 56 to
        // 255.
        Color col = Color::FromRGBA8(k * 53 % 256, 180 + k * 7 % 70, 255 - k * 31 % 200, 220);
        Vec2 p{w * .82f + std::cos(a) * r, h * .09f + std::sin(a) * r * .8f};
        // Odd k goes to burst and even k to squares, 20 particles each.
        if (k % 2) burst.particles.push_back({p, 10.f + k % 7 * 2, col});
        else squares.particles.push_back({p, 9.f + k % 5 * 2, col, k * 17.f});
    }
    list.Add(burst);
    list.Add(squares);

    // Rotated shapes and a clipped (masked) one.
    list.SetTransform(Affine::TRS({110, h * .1f}, 20, {1, 1}));
    list.AddRounded({-60, -40, 120, 80}, 18, Color::FromRGBA8(255, 200, 80));
    list.AddRect({-20, -20, 40, 40}, Color::FromRGBA8(200, 70, 90));
    // Without this reset the clipped circle and the ellipse would be moved and turned too.
    list.SetTransform({});
    list.SetClip(Rect{250, h * .05f, 120, 60});
    // The centre lies on the clip's bottom edge, so just the upper half shows.
    list.AddCircle({310, h * .05f + 60}, 55, Color::FromRGBA8(120, 230, 220));
    // The ellipse starts at x = 390, beyond the clip's right edge at 370, and would vanish if the
    // clip stayed on.
    list.SetClip(std::nullopt);
    list.Add(Ellipse{{440, h * .1f}, {50, 28}, Color::FromRGBA8(250, 250, 250, 200)});
}

}  // namespace rendertest
