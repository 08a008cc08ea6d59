/*
 * Content is moved by writing its anchoredPosition, while all limits are worked out in the view's
 * space from two boxes that UpdateBounds refreshes. Drag and wheel events place the content at
 * once; LateUpdate then glides or springs it, samples the drag's speed for the later glide and
 * raises onValueChanged when something moved. CalculateOffset is the shared edge rule: it tells
 * how far a proposed move must be corrected. The boxes go stale when the content or layout
 * changes, so the entry points refresh them before using them.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiTraversal.h"

namespace eng {
namespace {

float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Set(Vec2& v, int axis, float x) { (axis == 0 ? v.x : v.y) = x; }

// A critically damped spring towards target over roughly smoothTime.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    float exp = 1.f / (1.f + x + .48f * x * x + .235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // If the step passed the target, it lands exactly on it and the velocity becomes 0, so the
    // spring does not swing back and forth.
    if ((originalTo - current > 0) == (output > originalTo)) {
        output = originalTo;
        velocity = dt > 0 ? (output - originalTo) / dt : 0;
    }
    return output;
}

// Pulling past the edge moves the content less and less.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    float s = overStretching < 0 ? -1.f : 1.f;
    // The result keeps the sign of the pull and approaches viewSize without reaching it: in a view
    // of 100, a pull of 50 gives about 21.6 and a pull of 100 about 35.5.
    return (1 - 1 / (std::fabs(overStretching) * .55f / viewSize + 1)) * viewSize * s;
}

}  // namespace

Node* ScrollRect::View() const {
    if (Node* v = viewport.get()) return v;
    return node();
}

void ScrollRect::UpdateBounds() {
    Node* view = View();
    Rect vr = view->rect();
    viewBounds_ = {vr.Min(), vr.Max()};
    Node* c = content.get();
    if (!c) {
        contentBounds_ = {};
        return;
    }
    // Content corners in the viewport's space.
    Affine m = view->WorldMatrix().Inverse() * c->WorldMatrix();
    Rect b = TransformBounds(m, c->rect());
    Vec2 size = {b.w, b.h}, pos = b.Center();
    // Content smaller than the view is treated as view-sized, placed by its pivot.
    Vec2 excess = viewBounds_.size() - size;
    // Example: view 0 to 100, content 0 to 60, pivot 0. The excess of 40 moves the centre from 30
    // to 50 and the size becomes 100, so the box matches the view and no correction is asked for.
    // Without this, short content would always seem to have left an edge.
    if (excess.x > 0) {
        pos.x -= excess.x * (c->pivot.x - .5f);
        size.x = viewBounds_.size().x;
    }
    if (excess.y > 0) {
        pos.y -= excess.y * (c->pivot.y - .5f);
        size.y = viewBounds_.size().y;
    }
    contentBounds_ = {pos - size * .5f, pos + size * .5f};
}

// Returns the correction to add after moving the content by delta, or zero on an axis that is
// switched off. With view 0 to 100 and content 0 to 300, a delta of 20 leaves a gap of 20 at the
// left, so x is -20. The left and top edges are tested first and win when both sides show a gap.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vec2 mn = contentBounds_.min + delta, mx = contentBounds_.max + delta;
    if (horizontal) {
        if (mn.x > viewBounds_.min.x)
            offset.x = viewBounds_.min.x - mn.x;
        else if (mx.x < viewBounds_.max.x)
            offset.x = viewBounds_.max.x - mx.x;
    }
    if (vertical) {
        if (mx.y < viewBounds_.max.y)
            offset.y = viewBounds_.max.y - mx.y;
        else if (mn.y > viewBounds_.min.y)
            offset.y = viewBounds_.min.y - mn.y;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
    Node* c = content.get();
    if (!c) return;
    // An axis that is switched off keeps its present position, whatever the caller worked out for
    // it.
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    if (p == c->anchoredPosition) return;
    c->anchoredPosition = p;
    UpdateBounds();
}

// The cursor is read in the view's space, not the content's, so moving the content does not
// disturb the next reading.
bool ScrollRect::LocalCursor(const PointerEventData& e, Vec2& out) const {
    Affine toLocal = LocalToScreen(View()).Inverse();
    out = toLocal.Apply(e.position);
    return true;
}

std::shared_ptr<Component> ScrollRect::Clone() const {
    auto s = std::make_shared<ScrollRect>(*this);
    s->onValueChanged.Clear();
    // With havePrev_ cleared, the copy's first LateUpdate records its state without raising an
    // event.
    s->dragging_ = s->havePrev_ = false;
    s->velocity_ = {};
    s->cloneRefs_.Remap(node(), s->content);
    s->cloneRefs_.Remap(node(), s->viewport);
    return s;
}

// A press stops a glide at once, before it is known whether a drag will follow.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    UpdateBounds();
    LocalCursor(e, pointerStart_);
    contentStart_ = content->anchoredPosition;
    dragAxes_ = {horizontal, vertical};
    lastCursor_ = pointerStart_;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !isActiveAndEnabled() || !content) return;
    Vec2 cursor;
    if (!LocalCursor(e, cursor)) return;
    // An axis switched on during the drag (a list that opens while the finger already moves)
    // follows the finger from where it was then, without a jump.
    for (int axis = 0; axis < 2; ++axis) {
        bool on = axis == 0 ? horizontal : vertical;
        if (on && !dragAxes_[axis]) {
            Set(pointerStart_, axis, Get(lastCursor_, axis));
            Set(contentStart_, axis, Get(content->anchoredPosition, axis));
        }
        dragAxes_[axis] = on;
    }
    lastCursor_ = cursor;
    UpdateBounds();
    // The position is worked out from the start of the drag, not added up from frame to frame, so
    // the rubber effect below is not applied on top of itself.
    Vec2 pos = contentStart_ + (cursor - pointerStart_);
    Vec2 offset = CalculateOffset(pos - content->anchoredPosition);
    pos += offset;
    if (movementType == MovementType::Elastic) {
        // pos already sits at the edge here, and the offset points back inside, so subtracting
        // puts part of the pull back: an offset of -50 in a view of 100 leaves the content about
        // 21.6 past the edge.
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content || dragging_) return;
    UpdateBounds();
    // Turning the wheel towards the player lifts the content, bringing what lies below (or, on
    // a list that only scrolls sideways, what lies to the right) into view.
    Vec2 move{-e.scrollDelta.x, -e.scrollDelta.y};
    // A plain vertical wheel drives a sideways list: a scrollDelta.y of -1 gives move.y 1 and so
    // move.x -1, which shifts the content left by scrollSensitivity.
    if (horizontal && !vertical && move.x == 0) move.x = -move.y;
    Vec2 pos = content->anchoredPosition + move * scrollSensitivity;
    // The wheel stops at the ends instead of pulling past them.
    if (movementType != MovementType::Unrestricted) pos += CalculateOffset(pos - content->anchoredPosition);
    velocity_ = {};
    SetContentAnchoredPosition(pos);
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

// The order matters: bounds first, then free movement, then the drag's velocity, which needs
// prevPosition_ from before the last block overwrites it.
void ScrollRect::LateUpdate() {
    Node* c = content.get();
    if (!c) return;
    UpdateBounds();
    float dt = Time::unscaledDeltaTime;
    Vec2 offset = CalculateOffset({});
    if (!dragging_ && dt > 0 && (offset != Vec2{} || velocity_ != Vec2{})) {
        Vec2 pos = c->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            float v = Get(velocity_, axis);
            if (movementType == MovementType::Elastic && Get(offset, axis) != 0) {
                float p = Get(pos, axis);
                // The spring aims at the nearest allowed position and updates v in place, so the
                // speed at release carries into the spring-back.
                Set(pos, axis, SmoothDamp(p, p + Get(offset, axis), v, elasticity, dt));
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // Raising to the power dt makes the slowdown independent of frame rate: at .135, a
                // speed of 1000 is about 367 after half a second and 135 after a whole one. Speeds
                // below 1 are cut to 0 so the glide ends.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                Set(pos, axis, Get(pos, axis) + v * dt);
            } else {
                v = 0;
            }
            Set(velocity_, axis, v);
        }
        // Clamped content is pulled back to its edge within the same frame; Elastic content may
        // pass it and is sprung back on later frames.
        if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition);
        SetContentAnchoredPosition(pos);
    }
    if (dragging_ && inertia && dt > 0) {
        Vec2 fresh = (c->anchoredPosition - prevPosition_) / dt;
        // Blending evens out jerky pointer steps: a frame of .016 s takes 16% of the fresh speed,
        // and one of .1 s or more replaces the old speed entirely.
        velocity_ = Vec2::Lerp(velocity_, fresh, std::min(1.f, dt * 10));
    }
    if (!havePrev_ || viewBounds_ != prevView_ || contentBounds_ != prevContent_ || c->anchoredPosition != prevPosition_) {
        // The previous values are stored after the listeners run, so a scroll they make through
        // SetNormalizedPosition does not raise a second event.
        if (havePrev_) onValueChanged.Raise(normalizedPosition());
        prevView_ = viewBounds_;
        prevContent_ = contentBounds_;
        prevPosition_ = c->anchoredPosition;
        havePrev_ = true;
    }
}

float ScrollRect::NormalizedAxis(int axis) const {
    const_cast<ScrollRect*>(this)->UpdateBounds();
    float cs = Get(contentBounds_.size(), axis), vs = Get(viewBounds_.size(), axis);
    float cmin = Get(contentBounds_.min, axis), vmin = Get(viewBounds_.min, axis);
    // When there is nothing to scroll the division would be by about zero, so the answer is just
    // one end or the other.
    if (cs <= vs || std::fabs(cs - vs) < 1e-4f) return vmin > cmin ? 1.f : 0.f;
    // With view 0 to 100 and content -50 to 250, 50 of the 200 hidden units lie before the view,
    // giving .25.
    return (vmin - cmin) / (cs - vs);
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedAxis(0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedAxis(1); }
Vec2 ScrollRect::normalizedPosition() const { return {NormalizedAxis(0), NormalizedAxis(1)}; }

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetNormalizedAxis(p.x, 0);
    SetNormalizedAxis(p.y, 1);
}

// Unlike a drag, this neither clamps value nor heeds the horizontal and vertical switches, so code
// can place the content on a locked axis or beyond its ends.
void ScrollRect::SetNormalizedAxis(float value, int axis) {
    Node* c = content.get();
    if (!c) return;
    // Items just added or removed change the content's size, and the hidden length below must be
    // taken from the new one.
    LayoutRebuilder::ForceRebuildLayoutImmediate(c);
    UpdateBounds();
    float hidden = Get(contentBounds_.size(), axis) - Get(viewBounds_.size(), axis);
    float targetMin = Get(viewBounds_.min, axis) - value * hidden;
    // Move the content in the view's space by the difference, then back into its parent's.
    float shift = targetMin - Get(contentBounds_.min, axis);
    if (std::fabs(shift) <= .01f) return;
    Node* view = View();
    Vec2 d = axis == 0 ? Vec2{shift, 0} : Vec2{0, shift};
    Affine viewToParent = c->parent() ? c->parent()->WorldMatrix().Inverse() * view->WorldMatrix() : view->WorldMatrix();
    // The shift is a direction, so only the scale and rotation between the two spaces apply to it,
    // not their offset.
    Vec2 dp = viewToParent.ApplyVector(d);
    c->anchoredPosition += dp;
    Set(velocity_, axis, 0);
    UpdateBounds();
}

}  // namespace eng
