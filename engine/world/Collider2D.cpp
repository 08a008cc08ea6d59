/*
 * Tests points, circles and other colliders against circle and box shapes, and reports when
 * overlaps with triggers begin and end. Each shape does its own test through its node's transform;
 * the queries run those tests over the trees under the engine's roots through one shared filter.
 * The contact pass is registered once as an engine system. Each run gathers the overlapping pairs,
 * compares them with the list kept from the run before, and tells the handlers only about the
 * difference.
 */
#include "engine/world/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace eng {

Vec2 CircleCollider2D::WorldCenter() const { return node()->TransformPoint(offset); }

float CircleCollider2D::WorldRadius() const {
    Vec2 s = node()->lossyScale();
    // The shape stays a circle under uneven scale by taking the larger axis: radius .5 with scale
    // (2, -3) gives 1.5. fabs keeps a mirrored node from producing a negative radius.
    return radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

bool CircleCollider2D::OverlapPoint(Vec2 p) const { return Vec2::Distance(p, WorldCenter()) <= WorldRadius(); }

bool CircleCollider2D::OverlapCircle(Vec2 c, float r) const { return Vec2::Distance(c, WorldCenter()) <= WorldRadius() + r; }

bool BoxCollider2D::OverlapPoint(Vec2 p) const {
    // Taking the point into the node's space lets one upright test serve a turned or scaled box.
    // Points exactly on an edge count as inside.
    Vec2 local = node()->InverseTransformPoint(p) - offset;
    return std::fabs(local.x) <= size.x * .5f && std::fabs(local.y) <= size.y * .5f;
}

bool BoxCollider2D::OverlapCircle(Vec2 c, float r) const {
    // Nearest point of the box to the centre, found in local space and measured in world space.
    Affine m = node()->WorldMatrix();
    Vec2 local = m.Inverse().Apply(c) - offset;
    // A centre inside the box clamps to itself, so its distance is practically 0 however deep it
    // lies.
    Vec2 nearest{std::clamp(local.x, -size.x * .5f, size.x * .5f), std::clamp(local.y, -size.y * .5f, size.y * .5f)};
    return Vec2::Distance(m.Apply(nearest + offset), c) <= r;
}

std::vector<Vec2> BoxCollider2D::WorldCorners() const {
    Affine m = node()->WorldMatrix();
    Vec2 h = size * .5f;
    // The corners go round the box in order, because QuadsOverlap takes neighbours in the list as
    // the two ends of an edge.
    return {m.Apply(offset + Vec2{-h.x, -h.y}), m.Apply(offset + Vec2{h.x, -h.y}), m.Apply(offset + Vec2{h.x, h.y}),
            m.Apply(offset + Vec2{-h.x, h.y})};
}

namespace {
// Separating axes of two convex quads.
bool QuadsOverlap(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    for (const auto* poly : {&a, &b}) {
        for (size_t i = 0; i < 4; ++i) {
            Vec2 e = (*poly)[(i + 1) % 4] - (*poly)[i];
            // Perpendicular to the edge, left unnormalised: both quads are projected on the same
            // axis, so its length stretches both ranges alike.
            Vec2 axis{-e.y, e.x};
            float amin = 1e30f, amax = -1e30f, bmin = 1e30f, bmax = -1e30f;
            for (auto& p : a) {
                float d = p.x * axis.x + p.y * axis.y;
                amin = std::min(amin, d), amax = std::max(amax, d);
            }
            for (auto& p : b) {
                float d = p.x * axis.x + p.y * axis.y;
                bmin = std::min(bmin, d), bmax = std::max(bmax, d);
            }
            // One axis with a gap proves the quads apart. The strict comparison lets touching
            // count: ranges 0..1 and 1..2 overlap.
            if (amax < bmin || bmax < amin) return false;
        }
    }
    return true;
}
}  // namespace

bool Collider2D::Overlaps(const Collider2D& other) const {
    auto* ca = dynamic_cast<const CircleCollider2D*>(this);
    auto* cb = dynamic_cast<const CircleCollider2D*>(&other);
    // A circle on either side hands its centre and radius to the other shape. Only pairs without a
    // circle reach the corner test, where a shape that does not give four corners never overlaps.
    if (ca) return other.OverlapCircle(ca->WorldCenter(), ca->WorldRadius());
    if (cb) return OverlapCircle(cb->WorldCenter(), cb->WorldRadius());
    auto qa = WorldCorners(), qb = other.WorldCorners();
    return qa.size() == 4 && qb.size() == 4 && QuadsOverlap(qa, qb);
}

void Collider2D::Awake() { Physics2D::Install(); }

namespace {
template <class Test>
std::vector<Collider2D*> Collect(int layerMask, bool firstOnly, Test&& test) {
    std::vector<Collider2D*> out;
    for (auto& r : Engine::Instance().roots()) {
        for (Collider2D* c : r->GetComponentsInChildren<Collider2D>()) {
            // layer & 31 keeps the shift within 0..31: layer 2 needs the bit worth 4 in the mask,
            // and layer 34 lands on that same bit. The shape test runs last, on what the cheap
            // checks let through.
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
std::vector<Collider2D*> Physics2D::GetRayIntersectionAll(Vec2 p, int mask) {
    auto v = OverlapPointAll(p, mask);
    std::stable_sort(v.begin(), v.end(), [](Collider2D* a, Collider2D* b) { return a->node()->position().z < b->node()->position().z; });
    return v;
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, int mask) {
    auto v = Collect(mask, true, [&](const Collider2D& c) { return c.OverlapCircle(center, radius); });
    return v.empty() ? nullptr : v.front();
}
std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, int mask) {
    return Collect(mask, false, [&](const Collider2D& c) { return c.OverlapCircle(center, radius); });
}

}  // namespace eng

namespace eng {
namespace {

struct Contact {
    // Handles, not raw pointers: the list outlives the frame, and a collider may be destroyed
    // before the next pass looks at it.
    Handle<Collider2D> a, b;
};

struct ContactState {
    bool installed = false;
    std::vector<Contact> contacts;
};

ContactState& Contacts() {
    static ContactState s;
    return s;
}

void Tell(Collider2D* self, Collider2D* other, bool enter) {
    // The collider's node and its parents hear it, as with the engine this game was made for.
    for (Node* n = self->node(); n; n = n->parent())
        for (auto& c : n->components()) {
            // A handler that is inactive now misses this event for good, since the contact is
            // already recorded and is not announced again.
            if (!c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<ITriggerHandler2D*>(c.get())) enter ? h->OnTriggerEnter2D(*other) : h->OnTriggerExit2D(*other);
        }
}

bool Same(const Contact& c, Collider2D* a, Collider2D* b) {
    // Order is ignored because a pair follows tree order, which can change between passes when
    // nodes are moved.
    return (c.a.get() == a && c.b.get() == b) || (c.a.get() == b && c.b.get() == a);
}

}  // namespace

void Physics2D::Install() {
    // Every collider that wakes calls this; without the flag the pass would be added once per
    // collider.
    if (Contacts().installed) return;
    Contacts().installed = true;
    Engine::Instance().AddSystem([] { UpdateContacts(); });
}

void Physics2D::UpdateContacts() {
    std::vector<Collider2D*> all;
    for (auto& r : Engine::Instance().roots())
        for (Collider2D* c : r->GetComponentsInChildren<Collider2D>())
            if (c->enabled() && !c->destroyed()) all.push_back(c);
    std::vector<std::pair<Collider2D*, Collider2D*>> now;
    // Starting j after i visits each pair once: 4 colliders give 6 pairs. Two colliders on the
    // same node never form a contact.
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            if ((all[i]->isTrigger || all[j]->isTrigger) && all[i]->node() != all[j]->node() && all[i]->Overlaps(*all[j]))
                now.emplace_back(all[i], all[j]);
    auto& old = Contacts().contacts;
    std::vector<Contact> ended;
    for (auto& c : old) {
        bool still = false;
        for (auto& [a, b] : now)
            if (Same(c, a, b)) still = true;
        // Disabling or destroying a collider also ends its contacts, as it is no longer among
        // those gathered above.
        if (!still) ended.push_back(c);
    }
    std::vector<Contact> fresh, next;
    for (auto& [a, b] : now) {
        bool known = false;
        for (auto& c : old)
            if (Same(c, a, b)) known = true;
        Contact c{HandleOf(a), HandleOf(b)};
        next.push_back(c);
        if (!known) fresh.push_back(c);
    }
    // The stored list is complete before any handler runs, and the loops below use local copies.
    old = next;
    for (auto& c : ended)
        if (c.a && c.b) {
            Tell(c.a.get(), c.b.get(), false);
            // Checked again because the first handler may have destroyed either collider.
            if (c.a && c.b) Tell(c.b.get(), c.a.get(), false);
        }
    for (auto& c : fresh)
        if (c.a && c.b) {
            Tell(c.a.get(), c.b.get(), true);
            if (c.a && c.b) Tell(c.b.get(), c.a.get(), true);
        }
}

}  // namespace eng
