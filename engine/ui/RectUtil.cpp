/*
 * Points cross between screen and node by way of the mapping of the node's canvas, inverted when
 * coming from the screen; the containment test runs in local space, so a rotated rect is still
 * tested exactly.
 */
#include "engine/ui/RectUtil.h"

#include "engine/ui/UiTraversal.h"

namespace eng {

Vec2 RectUtil::ScreenPointToLocalPoint(const Node* rect, Vec2 screen) {
    return LocalToScreen(rect).Inverse().Apply(screen);
}

Vec3 RectUtil::ScreenPointToWorldPoint(const Node* rect, Vec2 screen) {
    Vec2 w = WorldToScreenOf(rect).Inverse().Apply(screen);
    return {w.x, w.y, rect->position().z};
}

bool RectUtil::RectangleContainsScreenPoint(const Node* rect, Vec2 screen) {
    return rect->rect().Contains(ScreenPointToLocalPoint(rect, screen));
}

Vec2 RectUtil::WorldToScreenPoint(const Node* onCanvasOf, Vec3 world) {
    return WorldToScreenOf(onCanvasOf).Apply(world.xy());
}

}  // namespace eng
