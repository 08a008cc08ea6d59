// Lines through points (world space, or the node's local space), width and colour running from
// start to end. TrailRenderer records where its node has been and lets the trail fade.
#pragma once
#include <vector>

#include "engine/Math.h"
#include "engine/world/WorldRenderer.h"

namespace eng {

class LineRenderer : public Cloneable<LineRenderer, WorldRenderer> {
public:
    bool useWorldSpace = true;
    float startWidth = 1, endWidth = 1, widthMultiplier = 1;
    Color startColor = Color::White(), endColor = Color::White();
    bool loop = false;

    int positionCount() const { return int(positions_.size()); }
    void SetPositionCount(int n) { positions_.resize(size_t(n < 0 ? 0 : n)); }
    void SetPosition(int index, Vec3 p);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> points) { positions_ = std::move(points); }
    const std::vector<Vec3>& positions() const { return positions_; }
    // The points in world space.
    std::vector<Vec2> WorldPoints() const;

    void Draw(UiDrawContext&) const override;
    std::string TypeName() const override { return "LineRenderer"; }

private:
    std::vector<Vec3> positions_;
};

class TrailRenderer : public Cloneable<TrailRenderer, WorldRenderer> {
public:
    float time = 1;  // seconds a point lives
    float minVertexDistance = .1f;
    float startWidth = 1, endWidth = 0, widthMultiplier = 1;
    Color startColor = Color::White(), endColor = Color::White().WithAlpha(0);
    bool emitting = true;

    void Clear() { points_.clear(); }
    int positionCount() const { return int(points_.size()); }
    // Newest first.
    std::vector<Vec2> Points() const;

    void Draw(UiDrawContext&) const override;
    std::string TypeName() const override { return "TrailRenderer"; }

protected:
    void Awake() override { Clear(); }  // a copy does not bring the original's trail along
    void LateUpdate() override;
    void OnDisable() override { Clear(); }

private:
    struct Point {
        Vec2 pos;
        double born;
    };
    std::vector<Point> points_;  // oldest first
};

}  // namespace eng
