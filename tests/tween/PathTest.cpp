/*
 * Moves points along smoothed paths and checks position, speed, easing and duration, then tests
 * the path smoothing function by itself. Each path tween reads and writes a local point through a
 * getter and setter while the fixture steps the frames. Positions along the way are compared with
 * a tolerance, but the end must equal the last control point exactly.
 */
#include <vector>

#include "TweenFixture.h"

using namespace eng;

namespace {

struct Point {
    Vec3 p;
    // Both functions capture this, so the Point must stay in place for as long as the tween runs.
    std::function<Vec3()> Get() {
        return [this] { return p; };
    }
    std::function<void(Vec3)> Set() {
        return [this](Vec3 v) { p = v; };
    }
};

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST_F(TweenTest, PathAtHalfTimeAndExactlyOnTheLastPoint) {
    // The curve is symmetric about x = 1, so half its length is the middle control point.
    Point obj{{0, 0, 0}};
    int completes = 0;
    Tweens::Path(obj.Get(), obj.Set(), {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 0.5f)
        .SetEase(Ease::Linear)
        .OnComplete([&] { ++completes; });
    Advance(0.25f);
    ExpectNear(obj.p, {1, 1, 0});
    Advance(0.25f);
    EXPECT_EQ(obj.p, (Vec3{2, 0, 0}));
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, PathMovesAtEvenSpeedOverUnevenPoints) {
    Point obj{{0, 0, 0}};
    Tweens::Path(obj.Get(), obj.Set(), {{1, 0, 0}, {4, 0, 0}}, 1.f).SetEase(Ease::Linear);  // starts from here
    // The path runs 0, 1, 4, so its length is 4 and half time gives x = 2. Spending equal time on
    // each segment would give 1 here.
    Advance(0.5f);
    ExpectNear(obj.p, {2, 0, 0});
    Advance(0.25f);
    ExpectNear(obj.p, {3, 0, 0});
}

TEST_F(TweenTest, PathEasesSineOutUnlessTold) {
    Point obj{{0, 0, 0}};
    Tween t = Tweens::Path(obj.Get(), obj.Set(), {{0, 0, 0}, {10, 0, 0}}, 1.f);
    EXPECT_EQ(t.Core()->ease, Ease::OutSine);
    Advance(0.5f);
    // sin(45 degrees) = 0.7071 of the length at half time.
    ExpectNear(obj.p, {10 * 0.7071068f, 0, 0});
}

TEST_F(TweenTest, PathBySpeedTakesLengthOverSpeed) {
    Point obj{{0, 0, 0}};
    Tween t = Tweens::PathBySpeed(obj.Get(), obj.Set(), {{4, 0, 0}, {10, 0, 0}}, 20);
    // The length counts from the current position: 10 units at 20 per second take 0.5 s.
    EXPECT_NEAR(t.Duration(), 0.5f, 1e-4f);
    Advance(0.5f);
    EXPECT_EQ(obj.p, (Vec3{10, 0, 0}));
}

TEST_F(TweenTest, Vec2PathLeavesNoDepth) {
    Vec2 p{0, 0};
    Tweens::Path([&] { return p; }, [&](Vec2 v) { p = v; }, std::vector<Vec2>{{0, 0}, {1, 1}, {2, 0}}, 0.5f)
        .SetEase(Ease::Linear);
    Advance(0.25f);
    EXPECT_NEAR(p.x, 1, 1e-3f);
    EXPECT_NEAR(p.y, 1, 1e-3f);
}

TEST(SmoothPath, SamplesPerControlPointThroughEveryPoint) {
    std::vector<Vec3> pts{{0, 0, 0}, {1, 2, 0}, {3, 0, 1}};
    std::vector<Vec3> out = SmoothPath(pts, 4);
    // Two segments of 4 samples plus the final point make 9, which puts the middle control point
    // at index 4.
    ASSERT_EQ(out.size(), 9u);
    EXPECT_EQ(out[0], pts[0]);
    ExpectNear(out[4], pts[1], 1e-5f);
    EXPECT_EQ(out[8], pts[2]);

    // Evenly spaced points on a line smooth into evenly spaced samples.
    std::vector<Vec2> line = SmoothPath(std::vector<Vec2>{{0, 0}, {1, 0}, {2, 0}}, 2);
    ASSERT_EQ(line.size(), 5u);
    EXPECT_NEAR(line[1].x, 0.5f, 1e-6f);
    EXPECT_NEAR(line[3].x, 1.5f, 1e-6f);

    // Zero samples returns the points unchanged, and a single point has no segment to smooth.
    EXPECT_EQ(SmoothPath(pts, 0), pts);
    EXPECT_EQ(SmoothPath(std::vector<Vec3>{{1, 1, 1}}, 8).size(), 1u);
}
