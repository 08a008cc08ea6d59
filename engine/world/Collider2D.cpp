#include "engine/world/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace eng {

Vec2 CircleCollider2D::WorldCenter() const { return node()->TransformPoint(offset); }

float CircleCollider2D::WorldRadius() const {
    Vec2 s = node()->lossyScale();
    return radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

bool CircleCollider2D::OverlapPoint(Vec2 p) const { return Vec2::Distance(p, WorldCenter()) <= WorldRadius(); }

bool CircleCollider2D::OverlapCircle(Vec2 c, float r) const { return Vec2::Distance(c, WorldCenter()) <= WorldRadius() + r; }

bool BoxCollider2D::OverlapPoint(Vec2 p) const {
    Vec2 local = node()->InverseTransformPoint(p) - offset;
    return std::fabs(local.x) <= size.x * .5f && std::fabs(local.y) <= size.y * .5f;
}

bool BoxCollider2D::OverlapCircle(Vec2 c, float r) const {
    // Nearest point of the box to the centre, found in local space and measured in world space.
    Affine m = node()->WorldMatrix();
    Vec2 local = m.Inverse().Apply(c) - offset;
    Vec2 nearest{std::clamp(local.x, -size.x * .5f, size.x * .5f), std::clamp(local.y, -size.y * .5f, size.y * .5f)};
    return Vec2::Distance(m.Apply(nearest + offset), c) <= r;
}

namespace {
template <class Test>
std::vector<Collider2D*> Collect(int layerMask, bool firstOnly, Test&& test) {
    std::vector<Collider2D*> out;
    for (auto& r : Engine::Instance().roots()) {
        for (Collider2D* c : r->GetComponentsInChildren<Collider2D>()) {
            if (!c->enabled() || !(layerMask & (1 << (c->layer & 31))) || !test(*c)) continue;
            out.push_back(c);
            if (firstOnly) return out;
        }
    }
    return out;
}
}  // namespace

Collider2D* Physics2D::OverlapPoint(Vec2 p, int mask) {
    auto v = Collect(mask, true, [&](const Collider2D& c) { return c.OverlapPoint(p); });
    return v.empty() ? nullptr : v.front();
}
std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 p, int mask) {
    return Collect(mask, false, [&](const Collider2D& c) { return c.OverlapPoint(p); });
}
Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, int mask) {
    auto v = Collect(mask, true, [&](const Collider2D& c) { return c.OverlapCircle(center, radius); });
    return v.empty() ? nullptr : v.front();
}
std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, int mask) {
    return Collect(mask, false, [&](const Collider2D& c) { return c.OverlapCircle(center, radius); });
}

}  // namespace eng
