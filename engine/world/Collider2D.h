// 2D colliders for point and circle overlap queries (the letter wheel hit-tests letters this
// way) and trigger contacts (a wheel's tick, a scrolled card entering a detector). No dynamics:
// shapes are only asked whether they overlap.
#pragma once
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"

namespace eng {

class Collider2D : public Component {
public:
    Vec2 offset;
    bool isTrigger = false;
    int layer = 0;  // matched against query layer masks (bit `layer`)

    virtual bool OverlapPoint(Vec2 world) const = 0;
    virtual bool OverlapCircle(Vec2 center, float radius) const = 0;
    // Shape against shape, in world space.
    bool Overlaps(const Collider2D& other) const;
    // World corners for boxes (4) or nothing for circles.
    virtual std::vector<Vec2> WorldCorners() const { return {}; }

protected:
    void Awake() override;
};

// Components on a collider's node (or above it) that hear about trigger contacts: a contact is
// a pair of overlapping colliders of which at least one is a trigger.
struct ITriggerHandler2D {
    virtual ~ITriggerHandler2D() = default;
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
};

class CircleCollider2D : public Cloneable<CircleCollider2D, Collider2D> {
public:
    float radius = .5f;
    Vec2 WorldCenter() const;
    float WorldRadius() const;
    bool OverlapPoint(Vec2 world) const override;
    bool OverlapCircle(Vec2 center, float r) const override;
    std::string TypeName() const override { return "CircleCollider2D"; }
};

class BoxCollider2D : public Cloneable<BoxCollider2D, Collider2D> {
public:
    Vec2 size{1, 1};
    bool OverlapPoint(Vec2 world) const override;
    bool OverlapCircle(Vec2 center, float r) const override;
    std::vector<Vec2> WorldCorners() const override;
    std::string TypeName() const override { return "BoxCollider2D"; }
};

namespace Physics2D {
constexpr int kAllLayers = ~0;
// First active collider (tree order) that contains the point, or null.
Collider2D* OverlapPoint(Vec2 point, int layerMask = kAllLayers);
std::vector<Collider2D*> OverlapPointAll(Vec2 point, int layerMask = kAllLayers);
Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask = kAllLayers);
std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, int layerMask = kAllLayers);
// Colliders under a world point, nearest the camera first (lowest z; equal z in tree order):
// what a ray cast into the screen at that point would hit.
std::vector<Collider2D*> GetRayIntersectionAll(Vec2 point, int layerMask = kAllLayers);
// Registers the per-frame trigger contact pass (once; the first collider to wake does it).
void Install();
// Finds contacts that began or ended since the last pass and tells the handlers.
void UpdateContacts();
}  // namespace Physics2D

}  // namespace eng
