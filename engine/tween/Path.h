// Catmull-Rom curves through control points: evaluation at a share of the arc length, and
// smoothing of a point list into a denser polyline.
#pragma once
#include <vector>

#include "engine/Math.h"

namespace eng {

class CatmullRomPath {
public:
    CatmullRomPath() = default;
    explicit CatmullRomPath(std::vector<Vec3> points);

    // Point at `fraction` (0..1) of the length, so a linear ease moves at constant speed.
    Vec3 At(float fraction) const;
    // Point at parameter u of segment i (between points i and i + 1).
    Vec3 SegmentPoint(size_t i, float u) const;
    float Length() const { return length_; }
    const std::vector<Vec3>& Points() const { return points_; }
    size_t Segments() const { return points_.size() < 2 ? 0 : points_.size() - 1; }

private:
    std::vector<Vec3> points_;
    struct Sample {
        float length;  // arc length from the start
        size_t segment;
        float u;
    };
    std::vector<Sample> samples_;
    float length_ = 0;
};

// The curve through `points` sampled `samplesPerPoint` times per segment, ending exactly on the
// last point; fewer than 2 points or samplesPerPoint < 1 return the points unchanged.
std::vector<Vec3> SmoothPath(const std::vector<Vec3>& points, int samplesPerPoint);
std::vector<Vec2> SmoothPath(const std::vector<Vec2>& points, int samplesPerPoint);

}  // namespace eng
