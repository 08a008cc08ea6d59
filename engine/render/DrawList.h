// One frame's drawing as plain data: shapes, sprites, texts, lines and particles in screen
// pixels (origin top-left, y down). Built without SDL, so headless tests can inspect it; the
// Renderer draws it in sort order.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/Math.h"
#include "engine/text/TextLayout.h"

namespace eng {

using SpriteId = int;
constexpr SpriteId kNoSprite = -1;

// Draw order: sorting layer first, then order in layer, then submission order.
struct SortKey {
    int layer = 0;
    int order = 0;
    uint32_t sequence = 0;  // filled in by DrawList::Add
    constexpr auto operator<=>(const SortKey&) const = default;
};

// Shape geometry is in the command's local space; `transform` maps it to screen pixels.
struct FillRect {
    Rect rect;
    Color color;
};
struct RoundedRect {
    Rect rect;
    float radius = 8;  // clamped to half the shorter side
    Color color;
};
struct Ellipse {
    Vec2 center;
    Vec2 radii;  // equal for a circle
    Color color;
};
struct Gradient {
    Rect rect;
    Color from, to;       // top to bottom, or left to right
    bool vertical = true;
};

enum class FillMethod { Radial, Horizontal, Vertical };  // horizontal: left to right; vertical: bottom up

struct Sprite {
    SpriteId sprite = kNoSprite;
    Rect rect;
    Color tint = Color::White();
    bool sliced = false;  // 9-slice with the sprite's own border (scaled by borderScale)
    float borderScale = 1;
    bool flipX = false, flipY = false;
    float greyscale = 0;  // 0..1: towards the sprite's grey tones (disabled looks)
    Rect uv{0, 0, 1, 1};  // the part of the picture shown, in 0..1 of its size (top-left origin)
};
// An image cut by a fill amount (progress bars, timers). No sprite: a plain coloured fill.
struct FilledImage {
    SpriteId sprite = kNoSprite;
    Rect rect;
    Color tint = Color::White();
    float fill = 1;  // 0..1
    FillMethod method = FillMethod::Radial;
    float radialStartDeg = 0;  // radial: where the fill starts, degrees clockwise from 12 o'clock
    bool clockwise = true;     // radial: direction of growth
    float greyscale = 0;       // 0..1, as for Sprite
};
struct TextRun {
    std::string text;    // UTF-8, rich text when style.richText
    Rect box;            // the layout box (wrapping width, alignment)
    TextStyle style;
    std::vector<SpriteId> inlineSprites;  // what <sprite index=N> shows
};
// Line and trail renderers: colour (and optionally width) runs from start to end along the length.
struct Polyline {
    std::vector<Vec2> points;
    float width = 4;
    Color startColor, endColor;
    bool closed = false;
    float endWidth = -1;  // >= 0: the width tapers to this at the end (trails)
};
struct Particle {
    Vec2 pos;
    float size = 8;  // diameter or side
    Color color;
    float rotationDeg = 0;  // squares only
};
struct Particles {
    enum class Shape { Circle, Square } shape = Shape::Circle;
    std::vector<Particle> particles;
};

using DrawPayload = std::variant<FillRect, RoundedRect, Ellipse, Gradient, Sprite, FilledImage, TextRun, Polyline, Particles>;

struct DrawCommand {
    DrawPayload payload;
    Affine transform;
    SortKey key;
    std::optional<Rect> clip;  // screen pixels; masks
};

class DrawList {
public:
    // Common state for the next commands (the object tree sets these while it walks).
    struct State {
        Affine transform;
        int layer = 0;
        int order = 0;
        std::optional<Rect> clip;
    };
    State& Current() { return state_; }
    void SetTransform(const Affine& t) { state_.transform = t; }
    void SetSort(int layer, int order) { state_.layer = layer; state_.order = order; }
    void SetClip(std::optional<Rect> clip) { state_.clip = clip; }

    // With the current state.
    DrawCommand& Add(DrawPayload payload);
    // With an explicit transform and sort key (its sequence is still assigned here).
    DrawCommand& Add(DrawPayload payload, const Affine& transform, SortKey key, std::optional<Rect> clip = std::nullopt);

    // Shorthands for the common cases, with the current state.
    DrawCommand& AddRect(const Rect& r, Color c) { return Add(FillRect{r, c}); }
    DrawCommand& AddRounded(const Rect& r, float radius, Color c) { return Add(RoundedRect{r, radius, c}); }
    DrawCommand& AddCircle(Vec2 center, float radius, Color c) { return Add(Ellipse{center, {radius, radius}, c}); }
    DrawCommand& AddImage(SpriteId id, const Rect& r, Color tint = Color::White(), bool sliced = false) {
        return Add(Sprite{id, r, tint, sliced});
    }
    DrawCommand& AddText(std::string text, const Rect& box, const TextStyle& style) {
        return Add(TextRun{std::move(text), box, style, {}});
    }

    // Another list's commands after this one's (their sequence renumbered, layers and orders kept).
    void Append(const DrawList& other);

    // Indices of the commands in draw order (stable for equal keys).
    std::vector<size_t> SortedOrder() const;
    // Sorts the commands themselves into draw order.
    void Sort();

    const std::vector<DrawCommand>& Commands() const { return commands_; }
    std::vector<DrawCommand>& Commands() { return commands_; }
    size_t Size() const { return commands_.size(); }
    bool Empty() const { return commands_.empty(); }
    void Clear();

private:
    std::vector<DrawCommand> commands_;
    State state_;
    uint32_t nextSequence_ = 0;
};

}  // namespace eng
