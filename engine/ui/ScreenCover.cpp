/*
 * Enabled covers register in a shared list, and FitAll drops dead handles before fitting the
 * active ones. Fit maps the screen's corners into the parent's space and solves for the size and
 * position that fill them.
 */
#include "engine/ui/ScreenCover.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/input/Screen.h"
#include "engine/ui/UiTraversal.h"

namespace eng {
namespace {
std::vector<Handle<ScreenCover>>& Active() {
    static std::vector<Handle<ScreenCover>> covers;
    return covers;
}
}  // namespace

void ScreenCover::OnEnable() { Active().push_back(HandleOf(this)); }

void ScreenCover::OnDisable() {
    std::erase_if(Active(), [this](const Handle<ScreenCover>& h) { return !h || h.get() == this; });
}

void ScreenCover::FitAll() {
    auto& covers = Active();
    std::erase_if(covers, [](const Handle<ScreenCover>& h) { return !h; });
    for (size_t i = 0; i < covers.size(); ++i)
        if (auto* c = covers[i].get(); c && c->isActiveAndEnabled()) c->Fit();
}

void ScreenCover::Fit() {
    Node* n = node();
    Node* parent = n->parent();
    if (!parent) return;
    // The screen's corners in the parent's space (top-left origin, y down on screen).
    Affine toParent = LocalToScreen(parent).Inverse();
    Vec2 a = toParent.Apply({0, 0}), b = toParent.Apply(Screen::size());
    Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    Vec2 want = hi - lo;
    // A degenerate mapping can give a zero, infinite or NaN size; the node then keeps its present
    // rect.
    if (!(want.x > 0 && want.y > 0) || !std::isfinite(want.x) || !std::isfinite(want.y)) return;
    Vec2 ps = parent->size();
    // Size is anchor span times parent size plus sizeDelta: with anchors 0 to 1, a 400-wide parent
    // and 1000 wanted, the delta is 600.
    Vec2 delta{want.x - ps.x * (n->anchorMax.x - n->anchorMin.x), want.y - ps.y * (n->anchorMax.y - n->anchorMin.y)};
    n->sizeDelta = delta;
    // Where the pivot must sit, less where the anchors put it.
    Vec2 pivotAt{lo.x + want.x * n->pivot.x, lo.y + want.y * n->pivot.y};
    n->anchoredPosition = pivotAt - (n->localPosition().xy() - n->anchoredPosition);
}

}  // namespace eng
