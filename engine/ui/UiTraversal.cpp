/*
 * Walks every root's active nodes depth first, parents before children, and hands a visitor each
 * node with the canvas, sorting, group and clip state gathered on the way down. That state travels
 * by value in a UiVisit, so what a node adds reaches its descendants but not its siblings. The
 * rect helpers map local rects to screen pixels, and the walk uses them to turn a mask's rect into
 * a clip.
 */
#include "engine/ui/UiTraversal.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/world/Camera.h"

namespace eng {
namespace {

void Walk(Node* n, UiVisit v, const std::function<bool(const UiVisit&)>& fn) {
    if (!n->activeInHierarchy() || n->destroyed()) return;
    v.node = n;
    v.maskHidden = false;
    // One pass over the components: this runs for every node of every frame.
    const Mask* mask = nullptr;
    const RectMask2D* rmask = nullptr;
    const Canvas* above = v.canvas;  // the nearest enabled canvas above: a disabled one ends the walk
    constexpr uint8_t kWalked = ComponentKind::kCanvas | ComponentKind::kCanvasGroup | ComponentKind::kMask |
                                ComponentKind::kRectMask;
    for (auto& comp : n->components()) {
        Component* c = comp.get();
        const uint8_t kind = c->kinds();
        if (!(kind & kWalked) || c->destroyed()) continue;
        if (kind & ComponentKind::kCanvas) {
            auto* cv = static_cast<Canvas*>(c);
            if (!cv->enabled()) return;  // a switched-off canvas hides its whole tree
            v.canvas = cv;
            if (!above) {  // a root canvas
                v.rootCanvas = cv;
                v.worldToScreen = cv->WorldToScreenMatrix();
                v.overlay = cv->RenderCamera() == nullptr;
            }
            // A root canvas always sets sorting, so a nested canvas without overrideSorting finds
            // a non-null one here and keeps its layer and order.
            if (!above || cv->overrideSorting) v.sorting = cv;
            v.layer = v.sorting->SortingLayerValue() + (v.overlay ? Canvas::kOverlayLayerOffset : 0);
            v.order = v.sorting->sortingOrder;
        } else if (kind & ComponentKind::kCanvasGroup) {
            auto* g = static_cast<CanvasGroup*>(c);
            if (!g->enabled()) continue;
            // The reset comes before this group's own values are applied, so they still count;
            // only what came from above is dropped. Otherwise alphas multiply: .5 inherited and .5
            // here give .25.
            if (g->ignoreParentGroups) v.group = {};
            v.group.alpha *= g->alpha;
            v.group.interactable = v.group.interactable && g->interactable;
            v.group.blocksRaycasts = v.group.blocksRaycasts && g->blocksRaycasts;
        } else if (kind & ComponentKind::kMask) {
            if (c->enabled()) mask = static_cast<const Mask*>(c);
        } else if (c->enabled()) {
            rmask = static_cast<const RectMask2D*>(c);
        }
    }
    v.maskHidden = mask && !mask->showMaskGraphic;
    // The visitor runs before the clip below is worked out, so a node never sees its own mask in
    // v.clip.
    if (!fn(v)) return;
    // Children of a mask are clipped to it.
    UiVisit child = v;
    if (mask || rmask) {
        Rect local = n->rect();
        if (rmask) {
            // Positive padding shrinks the clip: width 100 with left 10 and right 20 starts 10
            // further in and is 70 wide.
            local.x += rmask->padding.left;
            local.y += rmask->padding.bottom;
            local.w -= rmask->padding.left + rmask->padding.right;
            local.h -= rmask->padding.bottom + rmask->padding.top;
        }
        Rect r = TransformBounds((v.canvas ? v.worldToScreen : WorldToScreenOf(n)) * n->WorldMatrix(), local);
        // Nested masks only narrow the clip. It is an upright box, so a rotated mask clips to its
        // bounds.
        child.clip = v.clip ? Intersect(*v.clip, r) : r;
    }
    // By index: the visitors only read the tree, and a child added meanwhile is still reached.
    const auto& kids = n->children();
    for (size_t i = 0; i < kids.size(); ++i) Walk(kids[i].get(), child, fn);
}

}  // namespace

void WalkUi(const std::function<bool(const UiVisit&)>& fn) {
    // A local copy of the root list keeps this loop valid if a visitor adds or removes roots.
    auto roots = Engine::Instance().roots();
    for (auto& r : roots) Walk(r.get(), UiVisit{}, fn);
}

Affine WorldToScreenOf(const Node* n) {
    if (Canvas* c = CanvasOf(n)) return c->rootCanvas()->WorldToScreenMatrix();
    if (Camera* cam = Camera::main()) return cam->WorldToScreenMatrix();
    return {};
}

Affine LocalToScreen(const Node* n) { return WorldToScreenOf(n) * n->WorldMatrix(); }

Rect TransformBounds(const Affine& m, const Rect& r) {
    // All four corners are needed, since a rotation or a y flip can make any of them the extreme
    // one.
    Vec2 pts[4] = {m.Apply(r.Min()), m.Apply({r.x + r.w, r.y}), m.Apply(r.Max()), m.Apply({r.x, r.y + r.h})};
    float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (auto& p : pts) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect ScreenRectOf(const Node* n) { return TransformBounds(LocalToScreen(n), n->rect()); }

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rects that do not meet give size 0, not a negative one: x spans 0..10 and 20..30 give x 20,
    // width 0.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

}  // namespace eng
