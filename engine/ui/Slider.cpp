/*
 * Pointer positions become a fraction of the track, then a value, and Set clamps it, stores it,
 * redraws and notifies. The visuals go the other way: the value becomes a fraction that is written
 * into the anchors of the fill and handle, so they follow when the track is resized.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/ui/UiTraversal.h"

namespace eng {

float Slider::Clamp(float v) const {
    // minValue may be the larger one, and std::clamp needs its bounds in order.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero. A reversed one works: from 10 to 0, a value of 8 gives
    // .2.
    if (std::fabs(maxValue - minValue) < 1e-6f) return 0;
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    if (v == value_) {
        // The visuals are refreshed even for an equal value, since the range or direction may have
        // changed, but no event is raised.
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Raise(value_);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the value into the present range without notifying listeners.
    value_ = Clamp(value_);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = vertical ? 1 : 0;
    float t = normalizedValue();
    auto setAxis = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (Node* f = fillRect.get()) {
        Vec2 mn = f->anchorMin, mx = f->anchorMax;
        if (reverse) {
            // At t = .3 a reversed fill spans .7 to 1, growing from the far end.
            setAxis(mn, 1 - t);
            setAxis(mx, 1);
        } else {
            setAxis(mn, 0);
            setAxis(mx, t);
        }
        f->anchorMin = mn;
        f->anchorMax = mx;
    }
    if (Node* h = handleRect.get()) {
        Vec2 mn = h->anchorMin, mx = h->anchorMax;
        // Both anchors get the same fraction, so the handle follows a point and is not stretched
        // along the axis.
        setAxis(mn, reverse ? 1 - t : t);
        setAxis(mx, reverse ? 1 - t : t);
        h->anchorMin = mn;
        h->anchorMax = mx;
    }
}

void Slider::FromPointer(const PointerEventData& e) {
    // The track is the parent of the fill (or handle); without one, the slider itself.
    Node* track = node();
    if (Node* f = fillRect.get(); f && f->parent()) track = f->parent();
    else if (Node* h = handleRect.get(); h && h->parent()) track = h->parent();
    Vec2 local = LocalToScreen(track).Inverse().Apply(e.position);
    Rect r = track->rect();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float len = vertical ? r.h : r.w;
    if (len <= 0) return;
    // On a track from -100 to 100, a pointer at -50 gives .25, or .75 when reversed; beyond the
    // ends it stays at 0 or 1.
    float t = Clamp01(vertical ? (local.y - r.y) / len : (local.x - r.x) / len);
    SetNormalizedValue(reverse ? 1 - t : t);
}

void Slider::DumpInfo(nlohmann::json& out) const {
    Selectable::DumpInfo(out);
    out["value"] = value_;
}

std::shared_ptr<Component> Slider::Clone() const {
    auto s = CopyForClone<Slider>();
    s->onValueChanged.Clear();
    s->cloneRefs_.Remap(node(), s->fillRect);
    s->cloneRefs_.Remap(node(), s->handleRect);
    return s;
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (isActiveAndEnabled() && IsInteractable()) FromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (isActiveAndEnabled() && IsInteractable()) FromPointer(e);
}

}  // namespace eng
