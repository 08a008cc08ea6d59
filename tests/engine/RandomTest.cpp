/*
 * Checks repeatability, bounds and spread of the random numbers. The first test reseeds the shared
 * generator before each sequence it compares; the others draw from their own fixed-seed Rng, so
 * test order cannot change their results. Bounds alone would pass a generator stuck on one value,
 * so the range tests also check that the draws reach both ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <vector>

#include "engine/Random.h"

using eng::Rng;
namespace Random = eng::Random;

TEST(Random, SeedGivesTheSameSequence) {
    auto draw = [] {
        std::vector<int> v;
        for (int i = 0; i < 20; ++i) v.push_back(Random::Range(0, 1000));
        return v;
    };
    Random::Seed(42);
    auto first = draw();
    Random::Seed(42);
    EXPECT_EQ(draw(), first);
    Random::Seed(43);
    EXPECT_NE(draw(), first);

    // A separate generator neither follows nor disturbs the shared one.
    Random::Seed(42);
    // Same seed as the shared one: if the two shared state, these five draws would shift the
    // sequence compared below.
    Rng own(42);
    for (int i = 0; i < 5; ++i) own.Next();
    EXPECT_EQ(draw(), first);
}

TEST(Random, IntRangeIsHalfOpen) {
    Rng r(1);
    struct Case {
        int a, b, lo, hi;  // every draw in [lo, hi], and both ends seen
    } cases[] = {
        {3, 7, 3, 6},
        {-2, 1, -2, 0},
        {5, 6, 5, 5},
        {5, 5, 5, 5},
        {7, 3, 4, 7},  // reversed bounds: (3, 7]
    };
    for (auto& c : cases) {
        std::map<int, int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = r.Range(c.a, c.b);
            ASSERT_GE(v, c.lo) << c.a << ".." << c.b;
            ASSERT_LE(v, c.hi) << c.a << ".." << c.b;
            ++seen[v];
        }
        // With every draw inside [lo, hi], the count of distinct values proves none is missing:
        // {7, 3} must give 4, 5, 6 and 7, so 7 - 4 + 1 = 4.
        EXPECT_EQ(int(seen.size()), c.hi - c.lo + 1) << c.a << ".." << c.b;
    }
    // The full int range neither overflows nor reaches the top.
    for (int i = 0; i < 1000; ++i) EXPECT_LT(r.Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(Random, FloatRangeIsClosedAndEitherOrder) {
    Rng r(2);
    // Both start beyond the far end of [2, 3], so the first draw replaces them.
    float lo = 10, hi = 0;
    for (int i = 0; i < 5000; ++i) {
        float v = r.Range(2.f, 3.f);
        ASSERT_GE(v, 2.f);
        ASSERT_LE(v, 3.f);
        float w = r.Range(1.f, -1.f);
        ASSERT_GE(w, -1.f);
        ASSERT_LE(w, 1.f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 2.01f);
    EXPECT_GT(hi, 2.99f);
    EXPECT_EQ(r.Range(4.f, 4.f), 4.f);
}

TEST(Random, DrawsAreEvenlySpread) {
    Rng r(3);
    constexpr int kBuckets = 6, kDraws = 60000;
    int ints[kBuckets] = {}, floats[kBuckets] = {};
    for (int i = 0; i < kDraws; ++i) {
        ++ints[r.Range(0, kBuckets)];
        // A Value() of exactly 1 would give index 6, past the array; the clamp counts it in bucket
        // 5.
        ++floats[std::min(kBuckets - 1, int(r.Value() * kBuckets))];
    }
    for (int b = 0; b < kBuckets; ++b) {
        // 10000 draws expected per bucket, give or take 500, over five standard deviations (about
        // 91) for an even spread.
        EXPECT_NEAR(ints[b], kDraws / kBuckets, kDraws / kBuckets * 0.05) << "int bucket " << b;
        EXPECT_NEAR(floats[b], kDraws / kBuckets, kDraws / kBuckets * 0.05) << "float bucket " << b;
    }
}
