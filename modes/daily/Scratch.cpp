/*
 * Turns a finger drag into scratch marks and reports when the surface has been rubbed enough.
 * Update tracks the first touch, and a drag starts only if that touch lands on this node or a
 * descendant. Each move then stamps a mask where the point is inside a measured region and not
 * already crowded, and switches off the probe nodes within reach. Completion means that no active
 * probe is left. The regions must be measured, by Start or Init depending on a flag, before any
 * stamp can appear.
 */
#include "modes/daily/Scratch.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/SpriteRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/world/Camera.h"
#include "engine/world/Collider2D.h"
#include "engine/world/SpriteRenderer.h"
#include "foundation/MyLog.h"

namespace {
float Distance(eng::Vec2 a, eng::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
eng::Vec2 Flat(eng::Vec3 v) { return {v.x, v.y}; }
}  // namespace

void Scratch::Start() {
    if (isStartInitLstRenderers) Measure();
}

void Scratch::Init() {
    if (!isStartInitLstRenderers) Measure();
}

// Fills one size list for both sources, renderers first and areas after them. Missing entries
// still push a zero so that indices stay aligned. A sprite 200 pixels wide at 100 pixels per unit
// with local scale 1.5 measures 3 units.
void Scratch::Measure() {
    widths.clear();
    heights.clear();
    auto& reg = eng::SpriteRegistry::Default();
    for (auto& h : lstRenderers) {
        auto* r = h.get();
        eng::Vec2 px = r ? reg.NativeSize(reg.Find(r->sprite)) : eng::Vec2{};
        float ppu = r && r->pixelsPerUnit > 0 ? r->pixelsPerUnit : 100.f;
        widths.push_back(r ? r->node()->localScale.x * px.x / ppu : 0.f);
        heights.push_back(r ? r->node()->localScale.y * px.y / ppu : 0.f);
    }
    for (auto& h : lstAreas) {
        eng::Rect r = h ? h->WorldRect() : eng::Rect{};
        widths.push_back(r.w);
        heights.push_back(r.h);
    }
}

// A canvas above this node takes precedence over the main camera; with neither, the screen point
// is used unchanged.
eng::Vec2 Scratch::ToWorld(eng::Vec2 screen) const {
    if (auto* canvas = eng::CanvasOf(node())) return canvas->WorldToScreenMatrix().Inverse().Apply(screen);
    if (auto* cam = eng::Camera::main()) return Flat(cam->ScreenToWorldPoint({screen.x, screen.y, 0}));
    return screen;
}

void Scratch::Update() {
    if (eng::Input::touchCount() <= 0) return;
    eng::Touch touch = eng::Input::GetTouch(0);
    switch (touch.phase) {
        case eng::TouchPhase::Began: {
            eng::Vec2 world = ToWorld(touch.position);
            for (auto* hit : eng::Physics2D::GetRayIntersectionAll(world)) {
                MyLog::Log("[Scratch] hit " + hit->node()->name);
                if (hit->node() == node() || hit->node()->IsChildOf(node())) {
                    // Remembered until the touch ends, so a drag that began elsewhere never
                    // scratches, and begin and end calls stay paired.
                    _selected = true;
                    OnBeginDrag();
                    break;
                }
            }
            break;
        }
        case eng::TouchPhase::Moved:
            if (_selected) OnDrag();
            break;
        case eng::TouchPhase::Ended:
        case eng::TouchPhase::Canceled:
            if (_selected) {
                _selected = false;
                OnEndDrag();
            }
            break;
        default: break;
    }
}

void Scratch::OnBeginDrag() {
    if (onBeginDrag) onBeginDrag(*this);
    // Keeps the surrounding list from scrolling under the finger; OnEndDrag enables it again.
    if (auto* s = scrollRect.get()) s->SetEnabled(false);
}

void Scratch::OnEndDrag() {
    if (onEndDrag) onEndDrag(*this);
    if (auto* s = scrollRect.get()) s->SetEnabled(true);
}

void Scratch::OnDrag() { OnDragAt(ToWorld(eng::Input::mousePosition())); }

// Probes are tested even when no stamp was placed, so a refused stamp can still clear them. Once
// none is active, the completion callback runs on every further drag step, and its handler must
// tolerate repeats.
void Scratch::OnDragAt(eng::Vec2 p) {
    if (CheckBoundLimit(p) && !IsAnyInCircle(p)) NewMaskObj(p);
    if (onDrag) onDrag(*this);
    bool anyLeft = false;
    for (auto& h : objsBoxCheck) {
        auto* probe = h.get();
        if (!probe || !probe->activeSelf()) continue;
        if (Distance(Flat(probe->position()), p) <= radius)
            probe->SetActive(false);
        else
            anyLeft = true;
    }
    if (!anyLeft && onCompleteScratch) onCompleteScratch(*this);
}

// Sizes come from the last Measure() but centres are read live, so a moved region still matches
// while a resized one needs measuring again.
bool Scratch::CheckBoundLimit(eng::Vec2 p) const {
    auto inside = [&](eng::Vec2 c, size_t i) {
        return i < widths.size() && i < heights.size() && std::fabs(p.x - c.x) <= widths[i] / 2 &&
               std::fabs(p.y - c.y) <= heights[i] / 2;
    };
    for (size_t i = 0; i < lstRenderers.size(); ++i)
        if (auto* r = lstRenderers[i].get(); r && inside(Flat(r->node()->position()), i)) return true;
    for (size_t i = 0; i < lstAreas.size(); ++i) {
        eng::Node* a = lstAreas[i].get();
        if (!a) continue;
        eng::Rect r = a->WorldRect();
        // Area sizes follow the renderer sizes: with two renderers, the first area uses entry 2.
        if (inside({r.x + r.w / 2, r.y + r.h / 2}, lstRenderers.size() + i)) return true;
    }
    return false;
}

// The overlap query can return colliders that merely touch the circle, so their centres are
// checked as well. One centre within radiusInstantiate is tolerated; a second stops the stamp.
bool Scratch::IsAnyInCircle(eng::Vec2 p) const {
    int n = 0;
    for (auto* c : eng::Physics2D::OverlapCircleAll(p, radiusInstantiate))
        if (Distance(Flat(c->node()->position()), p) <= radiusInstantiate) ++n;
    return n > 1;
}

void Scratch::NewMaskObj(eng::Vec2 p) {
    eng::Node* parent = transParent ? transParent.get() : node();
    eng::Node* stamp = nullptr;
    if (auto* tmpl = maskObj.get()) {
        stamp = tmpl->Clone(parent);
        // The clone is activated explicitly, so the template itself may stay inactive in the
        // scene.
        stamp->SetActive(true);
    } else {
        // Without a template a bare stamp still marks the spot for later rubs.
        stamp = eng::Node::Create("Mask", parent);
        stamp->AddComponent<eng::CircleCollider2D>()->radius = radiusInstantiate;
    }
    stamp->SetPosition({p.x, p.y, 0});
    stamp->localScale = {scale, scale, scale};
    lstCurrentPos.push_back(p);
}
