/*
 * Works out how large UI nodes want to be and writes the sizes and positions that follow.
 * LayoutUtility answers for one node, and a layout group answers by asking its own children, so a
 * query runs down the tree. Fitters apply the answer to their own node; groups share their node's
 * space among the children that take part. A rebuild runs fitters from the leaves up, then groups
 * from the root down, so wishes are gathered before space is handed out. Fitters and row or column
 * groups settle width before height, because a height can depend on it.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/ui/Graphic.h"

namespace eng {

// --- LayoutUtility ---

namespace {
// A negative value means "not set", so an explicit 0 is kept.
float Pick(float a, float b) { return a >= 0 ? a : b; }

// A disabled element counts as absent: its sizes and its ignoreLayout flag both lose effect.
const LayoutElement* ElementOf(const Node* n) {
    auto* e = n->GetComponent<LayoutElement>();
    return e && e->enabled() ? e : nullptr;
}

const LayoutGroup* GroupOf(const Node* n) {
    auto* g = n->GetComponent<LayoutGroup>();
    return g && g->enabled() ? g : nullptr;
}
}  // namespace

// Takes the element's minimum if set, else the group's, else 0. Graphics add nothing here, so a
// text with neither can be squeezed to nothing by a group that controls its size.
float LayoutUtility::GetMinSize(const Node* n, int axis) {
    if (auto* e = ElementOf(n)) {
        float v = axis == 0 ? e->minWidth : e->minHeight;
        if (v >= 0) return v;
    }
    if (auto* g = GroupOf(n)) return g->MinSize(axis);
    return 0;
}

// The larger wish of group and graphics comes first, a set element value replaces it even when
// smaller, and the minimum is applied last. With a group asking 120, an element preferring 80 and
// a minimum of 100, best goes 120, 80, 100. The result is never below the minimum, which the
// shrinking in AlongAxis relies on.
float LayoutUtility::GetPreferredSize(const Node* n, int axis) {
    float best = 0;
    if (auto* g = GroupOf(n)) best = g->PreferredSize(axis);
    for (auto& c : n->components())
        if ((c->kinds() & ComponentKind::kGraphic) && !c->destroyed() && c->enabled()) {
            auto* gr = static_cast<const Graphic*>(c.get());
            best = std::max(best, axis == 0 ? gr->preferredWidth() : gr->preferredHeight());
        }
    if (auto* e = ElementOf(n)) {
        float v = axis == 0 ? e->preferredWidth : e->preferredHeight;
        if (v >= 0) best = v;
    }
    return std::max(best, GetMinSize(n, axis));
}

// Only a LayoutElement can ask for spare space; the flexible sizes of a nested group's children
// are not passed up.
float LayoutUtility::GetFlexibleSize(const Node* n, int axis) {
    if (auto* e = ElementOf(n)) return std::max(0.f, Pick(axis == 0 ? e->flexibleWidth : e->flexibleHeight, 0));
    return 0;
}

// Both anchors go to one edge, so pos is a distance from the parent's left or top whatever anchors
// the child had. The other axis's size is read before the anchors change and written back with the
// new one.
void LayoutUtility::SetChildAlongAxis(Node* child, int axis, float pos, float size) {
    Vec2 keep = child->size();
    if (axis == 0) {
        child->anchorMin.x = child->anchorMax.x = 0;
        child->SetSize({size, keep.y});
        child->anchoredPosition.x = pos + size * child->pivot.x;
    } else {
        child->anchorMin.y = child->anchorMax.y = 1;
        child->SetSize({keep.x, size});
        // Local y runs up while pos runs down from the top, hence the minus signs; the last term
        // goes from the child's top edge to its pivot. With pos 10, size 40 and pivot .5 this
        // gives -10 - 20 = -30.
        child->anchoredPosition.y = -pos - size * (1 - child->pivot.y);
    }
}

void LayoutUtility::SetChildAlongAxis(Node* child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, axis == 0 ? child->size().x : child->size().y);
}

// --- LayoutGroup ---

std::vector<Node*> LayoutGroup::LayoutChildren() const {
    std::vector<Node*> out;
    for (auto& c : node()->children()) {
        if (!c->activeSelf() || c->destroyed()) continue;
        if (auto* e = ElementOf(c.get()); e && e->ignoreLayout) continue;
        out.push_back(c.get());
    }
    return out;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    Vec2 f = AnchorFraction(childAlignment);
    return axis == 0 ? f.x : f.y;
}

// The required size excludes padding. A node 200 wide with padding 10 on each side and content of
// 100 has a surplus of 80, so a fraction of .5 starts it at 10 + 40 = 50. Content that is too
// large makes the surplus negative, and a fraction above 0 then moves the start back past the
// padding edge.
float LayoutGroup::StartOffset(int axis, float required) const {
    float available = axis == 0 ? node()->size().x : node()->size().y;
    float surplus = available - (required + PaddingOf(axis));
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

// --- Horizontal / vertical ---

void HorizontalOrVerticalLayoutGroup::ChildSizes(Node* child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // A child whose size is not controlled reports its current size as both minimum and preferred,
    // so its slot never shrinks below it.
    if (!control) {
        min = preferred = axis == 0 ? child->size().x : child->size().y;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Force-expand gives even an uncontrolled child a share of the spare space. Its slot grows
    // while its size stays, and AlongAxis aligns it inside the slot.
    if (expand) flexible = std::max(flexible, 1.f);
}

// Sums the children along the group's own direction and takes the largest across it. Three
// children of 50 with spacing 10 and padding 5 + 5 give 150 + 20 + 10 = 180 along, and 50 + 10 =
// 60 across.
float HorizontalOrVerticalLayoutGroup::Total(int axis, bool preferred) const {
    bool main = (axis == 1) == vertical_;
    float total = 0;
    auto kids = LayoutChildren();
    for (Node* c : kids) {
        float mn, pr, fl;
        ChildSizes(c, axis, mn, pr, fl);
        float v = preferred ? pr : mn;
        total = main ? total + v : std::max(total, v);
    }
    // The empty check matters: size() is unsigned, so subtracting 1 from 0 would wrap to a huge
    // count of gaps.
    if (main && !kids.empty()) total += spacing * float(kids.size() - 1);
    return total + PaddingOf(axis);
}

float HorizontalOrVerticalLayoutGroup::TotalFlexible(int axis) const {
    bool main = (axis == 1) == vertical_;
    float total = 0;
    for (Node* c : LayoutChildren()) {
        float mn, pr, fl;
        ChildSizes(c, axis, mn, pr, fl);
        total = main ? total + fl : std::max(total, fl);
    }
    return total;
}

float HorizontalOrVerticalLayoutGroup::MinSize(int axis) const { return Total(axis, false); }
float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const { return Total(axis, true); }

void HorizontalOrVerticalLayoutGroup::AlongAxis(int axis) {
    bool main = (axis == 1) == vertical_;
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    float size = axis == 0 ? node()->size().x : node()->size().y;
    float align = AlignmentOnAxis(axis);
    auto kids = LayoutChildren();
    // Across the group's direction each child is placed on its own, without regard to its
    // siblings.
    if (!main) {
        float inner = size - PaddingOf(axis);
        for (Node* c : kids) {
            float mn, pr, fl;
            ChildSizes(c, axis, mn, pr, fl);
            // The upper bound is raised to at least mn because std::clamp needs low <= high. In a
            // node of 100 with padding 10 + 10, a child with minimum 20 and preferred 50 gets 50,
            // while a flexible one fills the inner 80.
            float required = std::clamp(inner, mn, fl > 0 ? std::max(mn, size) : std::max(mn, pr));
            float start = StartOffset(axis, required);
            if (control) {
                LayoutUtility::SetChildAlongAxis(c, axis, start, required);
            } else {
                float own = axis == 0 ? c->size().x : c->size().y;
                LayoutUtility::SetChildAlongAxis(c, axis, start + (required - own) * align);
            }
        }
        return;
    }
    float pos = axis == 0 ? padding.left : padding.top;
    // These totals include padding, so it is taken off again before StartOffset, which adds it
    // itself. Spare space goes to flexible children in proportion to their weight; alignment moves
    // the whole row only when no child is flexible.
    float totalPref = Total(axis, true), totalMin = Total(axis, false), totalFlex = TotalFlexible(axis);
    float flexMul = 0;
    float surplus = size - totalPref;
    if (surplus > 0) {
        if (totalFlex == 0)
            pos = StartOffset(axis, totalPref - PaddingOf(axis));
        else
            flexMul = surplus / totalFlex;
    }
    // Between the two totals, all children shrink by the same fraction from preferred toward
    // minimum. With totals of 100 and 200 and a size of 150 the factor is .5, so a child with 40
    // and 80 gets 60. Below the minimum total they stay at their minimum and overflow.
    float lerp = totalMin != totalPref ? Clamp01((size - totalMin) / (totalPref - totalMin)) : 0.f;
    for (Node* c : kids) {
        float mn, pr, fl;
        ChildSizes(c, axis, mn, pr, fl);
        float childSize = Lerp(mn, pr, lerp) + fl * flexMul;
        if (control) {
            LayoutUtility::SetChildAlongAxis(c, axis, pos, childSize);
        } else {
            float own = axis == 0 ? c->size().x : c->size().y;
            LayoutUtility::SetChildAlongAxis(c, axis, pos + (childSize - own) * align);
        }
        pos += childSize + spacing;
    }
}

// Widths must be written first, since the height pass asks children for sizes that may depend on
// their new width.
void HorizontalOrVerticalLayoutGroup::SetLayout() {
    AlongAxis(0);
    AlongAxis(1);
}

// --- Grid ---

namespace {
// Rounds up for counts of 0 or more: 7 children in rows of 3 need 3 rows.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }

// How many cells of `step` fit in `space` (at least one; a zero or negative step fits one).
int CellsThatFit(float space, float step) {
    if (!(step > 0)) return 1;
    // The small addition keeps float rounding from losing a cell that fits exactly. The cap on the
    // next line keeps the value within what an int can hold.
    float n = std::floor((space + 0.001f) / step);
    return n >= 1 ? (n < 100000 ? int(n) : 100000) : 1;
}
}  // namespace

// An unconstrained grid can narrow to a single column. Its height has no smaller form, so minimum
// and preferred are the same there.
float GridLayoutGroup::MinSize(int axis) const {
    int n = int(LayoutChildren().size());
    if (axis == 0) {
        int cols = constraint == Constraint::FixedColumnCount ? constraintCount
                   : constraint == Constraint::FixedRowCount  ? CeilDiv(n, std::max(1, constraintCount))
                                                              : 1;
        return PaddingOf(0) + (cellSize.x + spacing.x) * float(cols) - spacing.x;
    }
    return PreferredSize(1);
}

float GridLayoutGroup::PreferredSize(int axis) const {
    int n = int(LayoutChildren().size());
    if (axis == 0) {
        // Without a constraint the preferred width aims at a square: 10 children give ceil(3.16) =
        // 4 columns.
        int cols = constraint == Constraint::FixedColumnCount ? constraintCount
                   : constraint == Constraint::FixedRowCount  ? CeilDiv(n, std::max(1, constraintCount))
                                                              : int(std::ceil(std::sqrt(float(n))));
        return PaddingOf(0) + (cellSize.x + spacing.x) * float(cols) - spacing.x;
    }
    int rows;
    if (constraint == Constraint::FixedColumnCount)
        rows = CeilDiv(n, std::max(1, constraintCount));
    else if (constraint == Constraint::FixedRowCount)
        rows = constraintCount;
    else {
        float width = node()->size().x;
        // The row count follows from the node's current width, so the width has to be settled
        // before this is asked. One gap is added to the space because the last cell needs none
        // after it: width 320, cells of 100 and gaps of 10 give 330 / 110 = 3 columns.
        int cols = CellsThatFit(width - PaddingOf(0) + spacing.x, cellSize.x + spacing.x);
        rows = CeilDiv(n, cols);
    }
    return PaddingOf(1) + (cellSize.y + spacing.y) * float(rows) - spacing.y;
}

void GridLayoutGroup::SetLayout() {
    auto kids = LayoutChildren();
    int n = int(kids.size());
    // With no children the clamps below would get an upper bound of 0 under a lower bound of 1,
    // which std::clamp does not allow.
    if (n == 0) return;
    Vec2 size = node()->size();
    int countX = 1, countY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        countX = std::max(1, constraintCount);
        countY = CeilDiv(n, countX);
    } else if (constraint == Constraint::FixedRowCount) {
        countY = std::max(1, constraintCount);
        countX = CeilDiv(n, countY);
    } else {
        countX = CellsThatFit(size.x - PaddingOf(0) + spacing.x, cellSize.x + spacing.x);
        countY = CellsThatFit(size.y - PaddingOf(1) + spacing.y, cellSize.y + spacing.y);
    }
    int perMain, actualX, actualY;
    // perMain is how many cells are filled before moving to the next row or column. The actual
    // counts drop columns or rows that stay empty, so alignment works on the occupied block: 2
    // children where 5 columns fit give actualX 2.
    if (startAxis == Axis::Horizontal) {
        perMain = countX;
        actualX = std::clamp(countX, 1, n);
        actualY = std::clamp(countY, 1, CeilDiv(n, perMain));
    } else {
        perMain = countY;
        actualY = std::clamp(countY, 1, n);
        actualX = std::clamp(countX, 1, CeilDiv(n, perMain));
    }
    Vec2 required{actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y};
    Vec2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    int corner = int(startCorner);
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            px = i % perMain;
            py = i / perMain;
        } else {
            px = i / perMain;
            py = i % perMain;
        }
        // Relies on the order of Corner: odd values are the right-hand corners, and values 2 and 3
        // the lower ones. Changing that order breaks the mirroring.
        if (corner % 2 == 1) px = actualX - 1 - px;
        if (corner / 2 == 1) py = actualY - 1 - py;
        LayoutUtility::SetChildAlongAxis(kids[size_t(i)], 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
        LayoutUtility::SetChildAlongAxis(kids[size_t(i)], 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
    }
}

// --- ContentSizeFitter ---

void ContentSizeFitter::Fit() {
    Node* n = node();
    auto fit = [&](FitMode m, int axis) -> float {
        return m == FitMode::MinSize ? LayoutUtility::GetMinSize(n, axis) : LayoutUtility::GetPreferredSize(n, axis);
    };
    // Width first: a wrapped text's preferred height depends on it.
    if (horizontalFit != FitMode::Unconstrained) {
        float w = fit(horizontalFit, 0);
        if (w != n->size().x) n->SetSize({w, n->size().y});
    }
    if (verticalFit != FitMode::Unconstrained) {
        float h = fit(verticalFit, 1);
        if (h != n->size().y) n->SetSize({n->size().x, h});
    }
}

// --- Rebuild ---

namespace {
// Every node every frame: the kind bits find the fitters and groups, no cast and no list made.
void FitPass(Node* n) {
    // Children are fitted before their parent, so a fitter above measures sizes that are already
    // up to date.
    if (!n->activeInHierarchy()) return;
    for (auto& c : n->children()) FitPass(c.get());
    const auto& comps = n->components();
    for (size_t i = 0; i < comps.size(); ++i)
        if ((comps[i]->kinds() & ComponentKind::kContentSizeFitter) && !comps[i]->destroyed() && comps[i]->enabled())
            static_cast<ContentSizeFitter*>(comps[i].get())->Fit();
}

// Parents go before children here, because a nested group divides the size its parent group has
// just given it.
void GroupPass(Node* n) {
    if (!n->activeInHierarchy()) return;
    const auto& comps = n->components();
    for (size_t i = 0; i < comps.size(); ++i)
        if ((comps[i]->kinds() & ComponentKind::kLayoutGroup) && !comps[i]->destroyed() && comps[i]->enabled())
            static_cast<LayoutGroup*>(comps[i].get())->SetLayout();
    for (auto& c : n->children()) GroupPass(c.get());
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(Node* root) {
    if (!root) return;
    // Twice: sizes set by a group change what fitted children (wrapped texts) prefer.
    for (int i = 0; i < 2; ++i) {
        FitPass(root);
        GroupPass(root);
    }
}

// One pass per tree, unlike the forced rebuild: when a group changes the width of a fitted text,
// the text's height follows on the next call.
void LayoutRebuilder::RebuildAll() {
    auto roots = Engine::Instance().roots();
    for (auto& r : roots) {
        FitPass(r.get());
        GroupPass(r.get());
    }
}

}  // namespace eng
