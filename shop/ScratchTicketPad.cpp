/*
 * Records which parts of a ticket have been rubbed: each drag position is turned into the pad's
 * local space, marks the nearby grid points in a row-by-row list of flags, and fires the callback
 * when none is left covered.
 */
#include "shop/ScratchTicketPad.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectUtil.h"

void ScratchTicketPad::ScratchAt(eng::Vec2 local) {
    if (!enabled()) return;
    uncovered_.resize(size_t(std::max(1, columns * rows)), false);
    eng::Rect r = node()->rect();
    float cw = r.w / float(columns), ch = r.h / float(rows);
    // On a 400 by 200 pad with 4 by 2 points the cells are 100 square and the reach is 75, so a
    // touch on one point leaves its neighbours, 100 away, covered.
    float reach = std::max(cw, ch) * 0.75f;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < columns; ++col) {
            eng::Vec2 point{r.x + cw * (float(col) + .5f), r.y + ch * (float(row) + .5f)};
            if (std::hypot(point.x - local.x, point.y - local.y) <= reach) uncovered_[size_t(row * columns + col)] = true;
        }
    if (AllUncovered() && onCompleteScratch) onCompleteScratch(this);
}

bool ScratchTicketPad::AllUncovered() const {
    return !uncovered_.empty() && std::all_of(uncovered_.begin(), uncovered_.end(), [](bool b) { return b; });
}

int ScratchTicketPad::Uncovered() const { return int(std::count(uncovered_.begin(), uncovered_.end(), true)); }

void ScratchTicketPad::OnDrag(eng::PointerEventData& e) {
    ScratchAt(eng::RectUtil::ScreenPointToLocalPoint(node(), e.position));
}
