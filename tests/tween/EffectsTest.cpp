/*
 * Runs punch, shake and jump tweens on local variables and checks both the motion and the resting
 * value. The fixture steps the manager in 1/64 s frames, and OnUpdate callbacks sample the
 * variable after each step where the path matters. The shake keys are also tested directly,
 * without a tween.
 */
#include <algorithm>
#include <vector>

#include "TweenFixture.h"

using namespace eng;

TEST_F(TweenTest, PunchPeaksAndReturnsToTheStart) {
    Value scale{1};
    Tweens::Punch(scale.Get(), scale.Set(), 0.2f, 0.5f, 1, 1);  // one swing: out and home
    Advance(0.25f);
    EXPECT_FLOAT_EQ(scale.v, 1.2f);
    Advance(0.25f);
    EXPECT_EQ(scale.v, 1);
}

TEST_F(TweenTest, PunchElasticityDecidesHowFarItSwingsBack) {
    // Elasticity 0 must not pass the start on the way back, while 1 must swing well beyond it:
    // from 5 to below 0, against a peak near 5 + 10.
    for (float elasticity : {0.f, 1.f}) {
        Tweens::Clear();
        Vec2 p{5, 5};
        float lowest = 5, highest = 5;
        Tweens::Punch([&] { return p; }, [&](Vec2 v) { p = v; }, Vec2{0, 10}, 1.f, 6, elasticity).OnUpdate([&] {
            lowest = std::min(lowest, p.y);
            highest = std::max(highest, p.y);
        });
        Advance(1.f);
        EXPECT_EQ(p, (Vec2{5, 5}));
        EXPECT_NEAR(highest, 15, 0.1f);
        if (elasticity == 0)
            EXPECT_GE(lowest, 5);
        else
            EXPECT_LT(lowest, 0);
    }
}

TEST_F(TweenTest, ShakeIsSeededBoundedAndEndsAtTheStart) {
    auto run = [&](uint32_t seed) {
        Tweens::Clear();
        Vec3 p{1, 2, 0};
        std::vector<Vec3> seen;
        ShakeOptions opt;
        opt.seed = seed;
        Tweens::Shake([&] { return p; }, [&](Vec3 v) { p = v; }, Vec3{3, 3, 0}, 0.5f, opt).OnUpdate([&] {
            seen.push_back(p);
        });
        Advance(0.5f);
        EXPECT_EQ(p, (Vec3{1, 2, 0}));
        // The strength is 3 on both x and y, yet the whole offset stays within length 3, not the
        // diagonal 4.24.
        for (Vec3 s : seen) EXPECT_LE((s - Vec3{1, 2, 0}).Length(), 3 + 1e-4f);
        return seen;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

TEST(ShakeOffsets, NoRandomnessBouncesStraightBackAndFades) {
    ShakeOptions opt;
    opt.randomness = 0;
    std::vector<Vec3> keys = ShakeOffsets(Vec3{2, 2, 0}, 0.5f, opt, 42);
    ASSERT_GE(keys.size(), 4u);
    EXPECT_EQ(keys.front(), Vec3{});
    EXPECT_EQ(keys.back(), Vec3{});
    // The first and last keys are zero offsets with no direction, so only neighbouring pairs
    // between them are compared.
    for (size_t i = 1; i + 2 < keys.size(); ++i) {
        Vec3 a = keys[i], b = keys[i + 1];
        float dot = a.x * b.x + a.y * b.y;
        EXPECT_LT(dot, 0);                  // opposite directions
        EXPECT_LT(b.Length(), a.Length());  // fading
    }
    std::vector<float> angles = ShakeOffsets(15.f, 0.5f, opt, 42);
    // For single angles, a negative product means that neighbours lie on opposite sides of zero.
    for (size_t i = 1; i + 2 < angles.size(); ++i) EXPECT_LT(angles[i] * angles[i + 1], 0);
}

TEST_F(TweenTest, JumpArcsOverTheLineAndLandsOnTheEnd) {
    Vec2 p{0, 0};
    // Two hops in one second take 0.5 s each, while x moves evenly: 40 * 0.25 = 10 at the first
    // top.
    Tweens::Jump([&] { return p; }, [&](Vec2 v) { p = v; }, Vec2{40, 0}, 10, 2, 1.f);
    Advance(0.25f);  // top of the first hop
    EXPECT_FLOAT_EQ(p.x, 10);
    EXPECT_FLOAT_EQ(p.y, 10);
    Advance(0.25f);  // between hops
    EXPECT_FLOAT_EQ(p.y, 0);
    Advance(0.5f);
    EXPECT_EQ(p, (Vec2{40, 0}));
}
