/*
 * Works out the local bounds of sprites and the point lists of lines and trails. A trail is fed by
 * its own late update, which drops old points before it adds the newest.
 */
#include <nlohmann/json.hpp>

#include "engine/Time.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/UiMetrics.h"
#include "engine/world/LineRenderer.h"
#include "engine/world/SpriteRenderer.h"

namespace eng {


Rect SpriteRenderer::LocalBounds() const {
    // 200x100 pixels at 100 per unit give 2x1 units, starting at (-1, -.5).
    Vec2 s = drawMode == DrawMode::Sliced ? size : UiMetrics::SpriteNativeSize(sprite) / (pixelsPerUnit > 0 ? pixelsPerUnit : 100.f);
    return {-s.x * .5f, -s.y * .5f, s.x, s.y};
}

void SpriteRenderer::DumpInfo(nlohmann::json& out) const {
    if (!sprite.empty()) out["sprite"] = sprite;
}

void LineRenderer::SetPosition(int index, Vec3 p) {
    // An index outside the list is ignored; SetPositionCount must make room first.
    if (index >= 0 && index < positionCount()) positions_[size_t(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[size_t(index)] : Vec3{};
}

std::vector<Vec2> LineRenderer::WorldPoints() const {
    std::vector<Vec2> out;
    out.reserve(positions_.size());
    // World-space points pass through an identity map.
    Affine m = useWorldSpace ? Affine{} : node()->WorldMatrix();
    for (auto& p : positions_) out.push_back(m.Apply(p.xy()));
    return out;
}

void TrailRenderer::LateUpdate() {
    double now = Time::time;
    while (!points_.empty() && now - points_.front().born > time) points_.erase(points_.begin());
    // Expiry comes first, so a trail that stopped emitting still fades away.
    if (!emitting) return;
    Vec2 p = node()->position().xy();
    if (points_.empty() || Vec2::Distance(points_.back().pos, p) >= minVertexDistance)
        points_.push_back({p, now});
    else
        points_.back().born = now;  // the head stays fresh while the node rests
}

std::vector<Vec2> TrailRenderer::Points() const {
    std::vector<Vec2> out;
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) out.push_back(it->pos);
    return out;
}

}  // namespace eng
