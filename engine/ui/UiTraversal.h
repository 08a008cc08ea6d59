// One depth-first walk over the active world in tree order that knows, for each node, its
// canvas, sorting key, canvas-group state and mask clip. Drawing and hit testing both use it,
// so what is hit is exactly what is drawn.
#pragma once
#include <functional>
#include <optional>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/ui/CanvasGroup.h"

namespace eng {

class Canvas;

struct UiVisit {
    Node* node = nullptr;
    const Canvas* canvas = nullptr;  // null: not on a canvas
    const Canvas* rootCanvas = nullptr;  // the outermost canvas above (or on) the node
    bool overlay = false;            // the root canvas draws over every camera
    Affine worldToScreen;            // for canvas nodes: the root canvas's mapping
    int layer = 0, order = 0;        // the canvas's sorting (meaningless off canvas)
    const Canvas* sorting = nullptr; // the canvas whose sorting applies
    GroupState group;
    std::optional<Rect> clip;        // screen pixels, from masks above (not the node's own)
    bool maskHidden = false;         // a Mask with showMaskGraphic off sits on this node
};

// Calls fn for every active node of the world. Returning false skips the node's children.
void WalkUi(const std::function<bool(const UiVisit&)>& fn);

// Screen mapping for any node: its canvas's, else the main camera's (identity without one).
Affine WorldToScreenOf(const Node* n);
// Local -> screen pixels (origin top-left, y down).
Affine LocalToScreen(const Node* n);
// Bounding box of a node's rect on screen.
Rect ScreenRectOf(const Node* n);
Rect Intersect(const Rect& a, const Rect& b);
// Bounding box of a rect mapped by m.
Rect TransformBounds(const Affine& m, const Rect& r);

}  // namespace eng
