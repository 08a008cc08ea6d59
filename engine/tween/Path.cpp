/*
 * Evaluates Catmull-Rom curves by segment parameter or by share of length. The constructor walks
 * the curve once and records the running length at many parameters; At searches that table and
 * passes the interpolated parameter to SegmentPoint. SmoothPath skips the table's lengths and
 * steps evenly in u.
 */
#include "engine/tween/Path.h"

#include <algorithm>

namespace eng {
namespace {

constexpr int kSamplesPerSegment = 32;

// Runs from p1 at u = 0 to p2 at u = 1; p0 and p3 just shape the tangents.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
    float u2 = u * u, u3 = u2 * u;
    return (p1 * 2 + (p2 - p0) * u + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * u2 + (p1 * 3 - p0 - p2 * 3 + p3) * u3) * .5f;
}

}  // namespace

CatmullRomPath::CatmullRomPath(std::vector<Vec3> points) : points_(std::move(points)) {
    if (points_.empty()) return;
    samples_.push_back({0, 0, 0});
    Vec3 prev = points_.front();
    for (size_t s = 0; s < Segments(); ++s) {
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            float u = float(k) / kSamplesPerSegment;
            Vec3 p = SegmentPoint(s, u);
            // Adds up straight chords, so the length is a close approximation. Three points give 2
            // segments and 65 samples.
            length_ += (p - prev).Length();
            samples_.push_back({length_, s, u});
            prev = p;
        }
    }
}

Vec3 CatmullRomPath::SegmentPoint(size_t i, float u) const {
    size_t n = points_.size();
    if (n == 0) return {};
    if (n == 1) return points_[0];
    // The cases above leave n at 2 or more, so n - 2 can't wrap around.
    i = std::min(i, n - 2);
    Vec3 p1 = points_[i], p2 = points_[i + 1];
    // Mirrored phantom points at the ends keep the curve heading straight through them.
    Vec3 p0 = i > 0 ? points_[i - 1] : p1 * 2 - p2;
    Vec3 p3 = i + 2 < n ? points_[i + 2] : p2 * 2 - p1;
    return CatmullRom(p0, p1, p2, p3, u);
}

Vec3 CatmullRomPath::At(float fraction) const {
    if (points_.empty()) return {};
    if (fraction <= 0 || samples_.size() < 2) return points_.front();
    if (fraction >= 1) return points_.back();
    float want = fraction * length_;
    auto it = std::lower_bound(samples_.begin(), samples_.end(), want,
                               [](const Sample& s, float v) { return s.length < v; });
    if (it == samples_.begin()) return points_.front();
    if (it == samples_.end()) return points_.back();
    const Sample& b = *it;
    const Sample& a = *(it - 1);
    float span = b.length - a.length;
    // Coinciding points give samples of equal length, and the check avoids dividing by zero.
    float k = span > 0 ? (want - a.length) / span : 0;
    // A segment's end is stored as u = 1 of that segment, which is u = 0 of the next. Halfway to
    // the next segment's first sample is therefore u = 1/64.
    float ua = a.segment == b.segment ? a.u : 0;
    return SegmentPoint(b.segment, ua + (b.u - ua) * k);
}

std::vector<Vec3> SmoothPath(const std::vector<Vec3>& points, int samplesPerPoint) {
    if (points.size() < 2 || samplesPerPoint < 1) return points;
    CatmullRomPath path(points);
    std::vector<Vec3> out;
    out.reserve(path.Segments() * samplesPerPoint + 1);
    // A segment leaves out its own end, which the next one supplies as its start, so joints aren't
    // doubled. Three points at 4 samples give 9.
    for (size_t s = 0; s < path.Segments(); ++s)
        for (int k = 0; k < samplesPerPoint; ++k) out.push_back(path.SegmentPoint(s, float(k) / samplesPerPoint));
    out.push_back(points.back());
    return out;
}

std::vector<Vec2> SmoothPath(const std::vector<Vec2>& points, int samplesPerPoint) {
    std::vector<Vec3> in(points.begin(), points.end());
    std::vector<Vec3> smooth = SmoothPath(in, samplesPerPoint);
    std::vector<Vec2> out;
    out.reserve(smooth.size());
    for (const Vec3& p : smooth) out.push_back(p.xy());
    return out;
}

}  // namespace eng
