// 2D colliders for point and circle overlap queries (the letter wheel hit-tests letters this
// way). No dynamics: shapes are only asked whether they overlap.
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
    std::string TypeName() const override { return "BoxCollider2D"; }
};

namespace Physics2D {
constexpr int kAllLayers = ~0;
// First active collider (tree order) that contains the point, or null.
Collider2D* OverlapPoint(Vec2 point, int layerMask = kAllLayers);
std::vector<Collider2D*> OverlapPointAll(Vec2 point, int layerMask = kAllLayers);
Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask = kAllLayers);
std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, int layerMask = kAllLayers);
}  // namespace Physics2D

}  // namespace eng
