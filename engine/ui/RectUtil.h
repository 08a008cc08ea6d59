// Screen <-> rect conversions for UI code (screen pixels: origin top-left, y down). The mapping
// is the node's own canvas's, so overlay and camera canvases both work.
#pragma once
#include "engine/Math.h"
#include "engine/Node.h"

namespace eng::RectUtil {

// The screen point in the node's local space (its rect's space).
Vec2 ScreenPointToLocalPoint(const Node* rect, Vec2 screen);
// The screen point in world space on the node's plane.
Vec3 ScreenPointToWorldPoint(const Node* rect, Vec2 screen);
bool RectangleContainsScreenPoint(const Node* rect, Vec2 screen);
// Where a world point (of the node's canvas, or the world under the main camera) lands on screen.
Vec2 WorldToScreenPoint(const Node* onCanvasOf, Vec3 world);

}  // namespace eng::RectUtil
