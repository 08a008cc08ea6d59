// Turns the active world into one frame's draw list: canvas graphics (through their canvas's
// screen mapping) and world renderers (through the camera), each with its sorting layer and
// order, in tree order. The app calls DrawFrame once per frame.
//
//   eng::DrawList list;
//   renderer.BeginFrame(eng::UiRenderer::ClearColor());
//   eng::UiRenderer::BuildFrame(list);
//   renderer.Draw(list);
#pragma once
#include "engine/Math.h"
#include "engine/render/DrawList.h"

namespace eng {

class Renderer;
class SpriteRegistry;

// What a graphic or world renderer needs to add its commands. The list's transform, sort and
// clip are already set for it.
struct UiDrawContext {
    DrawList& list;
    SpriteRegistry& sprites;
    Affine worldToScreen;  // world -> screen pixels for this node
    float alpha = 1;       // canvas-group alpha
    // Local y-up rect -> the y-down rect the draw list expects (paired with kFlipY).
    static Rect Down(const Rect& r) { return {r.x, -(r.y + r.h), r.w, r.h}; }
    static constexpr Affine kFlipY{1, 0, 0, -1, 0, 0};
};

namespace UiRenderer {
// Appends the frame's commands to `list` (which is cleared first).
void BuildFrame(DrawList& list);
// The main camera's background, black without one.
Color ClearColor();
// BeginFrame, BuildFrame and Draw on `renderer`; the caller presents (EndFrame).
void DrawFrame(Renderer& renderer, DrawList& scratch);
}  // namespace UiRenderer

}  // namespace eng
