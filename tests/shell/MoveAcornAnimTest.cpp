// The burst-and-collect flight: spawn gaps that shrink, burst points spread per phase, the
// staggered departures of a full phase, the partial phase leaving at once, the light, and the
// callbacks (every arrival, and the last spawned item).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/TestWorld.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "shell/MoveAcornAnim.h"

namespace {

class AcornFlight : public ::testing::Test {
protected:
    void SetUp() override {
        testkit::ResetWorld();
        eng::Random::Seed(7);
        anim = eng::Node::Create("Flight")->AddComponent<MoveAcornAnim>();
        Step(0.01f);
    }
    void TearDown() override { eng::Engine::Reset(); }
    // Fine steps, so the timings read at a millisecond.
    static void Step(float s) { eng::Engine::Instance().StepSeconds(s, 0.001f); }
    static double Now() { return eng::Time::time; }
    MoveAcornAnim* anim = nullptr;
};

TEST_F(AcornFlight, SixItemsSpawnFasterLeaveInTurnAndTheLastCallsBack) {
    std::vector<double> spawned, burstEnd, arrived;
    std::vector<eng::Node*> items;
    double start = Now(), doneAt = -1;
    anim->MoveAcorn({0, 0, 0}, {0, 10, 0}, 6, [&] { arrived.push_back(Now() - start); }, [&] { doneAt = Now() - start; },
                    [&](eng::Node* item) {
                        spawned.push_back(Now() - start);
                        items.push_back(item);
                    },
                    [&](eng::Node*) { burstEnd.push_back(Now() - start); });
    EXPECT_EQ(anim->CoinsInFlight(), 6);
    eng::Node* light = anim->node()->Find("StartLight");
    ASSERT_NE(light, nullptr) << "the light glows at the start point";
    Step(2.f);
    const double expected[] = {0, 0.019, 0.037, 0.054, 0.071, 0.086};
    ASSERT_EQ(spawned.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(spawned[size_t(i)], expected[i], 0.004) << "spawn " << i;
    // Departures after 5, 4, 3, 2, 1 and 6 units of a fifth of the running gap: the last-but-one
    // item leaves first, the sixth last; all six arrive.
    ASSERT_EQ(arrived.size(), 6u);
    EXPECT_NEAR(doneAt, arrived.back(), 1e-9) << "the sixth arrival ends the flight";
    ASSERT_EQ(burstEnd.size(), 6u);
    const double gap = 0.02 * std::pow(0.95, 6);  // the running gap once all six are out
    const int units[] = {5, 4, 3, 2, 1, 6};
    for (int i = 0; i < 6; ++i) {
        // Items arrive in spawn order here, so arrival i is item i's.
        double wait = arrived[size_t(i)] - anim->stage2Duration - burstEnd[size_t(i)];
        EXPECT_NEAR(wait, gap * 0.2 * units[i], 0.0015) << "item " << i;
    }
    EXPECT_EQ(anim->CoinsInFlight(), 0);
    EXPECT_EQ(anim->node()->Find("StartLight"), nullptr) << "the light goes with the last item";
}

TEST_F(AcornFlight, BurstPointsFillTheRingPhaseByPhase) {
    // 20 items in phases of 6: the last two share two sectors 180 degrees apart.
    anim->numAcorns = 20;
    std::vector<eng::Vec3> points;
    anim->GenerateRandomAcornPositions({1, 1, 0}, points);
    ASSERT_EQ(points.size(), 20u);
    for (const auto& p : points) {
        float d = (p - eng::Vec3{1, 1, 0}).Length();
        EXPECT_GE(d, anim->innerRadius - 1e-4f);
        EXPECT_LE(d, anim->outerRadius + 1e-4f);
    }
    eng::Vec3 a = points[18] - eng::Vec3{1, 1, 0}, b = points[19] - eng::Vec3{1, 1, 0};
    float angle = std::acos(std::clamp((a.x * b.x + a.y * b.y) / (a.Length() * b.Length()), -1.f, 1.f));
    EXPECT_GT(angle, 3.14159f / 2) << "the partial phase's two points lie on opposite sides";
    // One item: a partial phase of one sector, within 90 degrees of +x.
    for (int run = 0; run < 20; ++run) {
        anim->numAcorns = 1;
        anim->GenerateRandomAcornPositions({0, 0, 0}, points);
        ASSERT_EQ(points.size(), 1u);
        EXPECT_GT(points[0].x, 0) << "run " << run;
    }
}

TEST_F(AcornFlight, APartialPhaseLeavesWithoutWaitingAndOneItemCallsBoth) {
    int items = 0, done = 0;
    std::vector<double> burstEnd, arrived;
    double start = Now();
    anim->MoveAcorn({0, 0, 0}, {3, 0, 0}, 1, [&] {
        ++items;
        arrived.push_back(Now() - start);
    }, [&] { ++done; }, {}, [&](eng::Node*) { burstEnd.push_back(Now() - start); });
    Step(1.f);
    EXPECT_EQ(items, 1);
    EXPECT_EQ(done, 1);
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_NEAR(arrived[0] - burstEnd[0], anim->stage2Duration, 0.003) << "no wait before the flight";
}

TEST_F(AcornFlight, NothingFliesForACountBelowOne) {
    int calls = 0;
    anim->MoveAcorn({0, 0, 0}, {1, 1, 0}, 0, [&] { ++calls; }, [&] { ++calls; });
    Step(1.f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(anim->node()->childCount(), 0);
}

}  // namespace
