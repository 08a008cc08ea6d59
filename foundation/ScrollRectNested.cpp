/*
 * Picks one receiver for each drag in OnBeginDrag, this view or a handler above it, and keeps the
 * choice in routeToParent_ so that OnDrag and OnEndDrag reach the same one.
 */
#include "foundation/ScrollRectNested.h"

#include <cmath>

namespace {
// The search starts at the parent: from our own node it would find this view again and call itself
// without end.
template <class I, class F>
void ToParent(eng::Node* self, F&& fn) {
    if (self && self->parent()) eng::EventSystem::ExecuteHierarchy<I>(self->parent(), fn);
}
}  // namespace

void ScrollRectNested::OnInitializePotentialDrag(eng::PointerEventData& e) {
    // Both sides are told, since the direction, and so the receiver, isn't known yet.
    ToParent<eng::IInitializePotentialDragHandler>(node(), [&](eng::IInitializePotentialDragHandler& h) {
        h.OnInitializePotentialDrag(e);
    });
    eng::ScrollRect::OnInitializePotentialDrag(e);
}

void ScrollRectNested::OnBeginDrag(eng::PointerEventData& e) {
    eng::Vec2 d = e.position - e.pressPosition;
    // In a view that scrolls only vertically, a move of (30, 10) goes to the parent and (10, 30)
    // stays here. A tie counts as vertical.
    bool across = std::fabs(d.x) > std::fabs(d.y);
    // The drag goes where this view does not scroll: along the other axis, or when it scrolls neither.
    routeToParent_ = (!horizontal && across) || (!vertical && !across) || (!horizontal && !vertical);
    if (routeToParent_)
        ToParent<eng::IBeginDragHandler>(node(), [&](eng::IBeginDragHandler& h) { h.OnBeginDrag(e); });
    else
        eng::ScrollRect::OnBeginDrag(e);
}

void ScrollRectNested::OnDrag(eng::PointerEventData& e) {
    if (routeToParent_)
        ToParent<eng::IDragHandler>(node(), [&](eng::IDragHandler& h) { h.OnDrag(e); });
    else
        eng::ScrollRect::OnDrag(e);
}

void ScrollRectNested::OnEndDrag(eng::PointerEventData& e) {
    if (routeToParent_)
        ToParent<eng::IEndDragHandler>(node(), [&](eng::IEndDragHandler& h) { h.OnEndDrag(e); });
    else
        eng::ScrollRect::OnEndDrag(e);
    // Cleared only after the end has been delivered, ready for the next drag.
    routeToParent_ = false;
}
