/*
 * Checks the world-space parts: collider queries, trigger events, particles, trails and lines.
 * Each test builds its nodes in an otherwise empty world. Where time matters, it steps the engine
 * and compares counts or positions with values worked out from rates, lifetimes and geometry.
 * Expected hits are placed just inside and just outside an edge, so a wrong scale, rotation or
 * radius shows up.
 */
#include "WorldFixture.h"
#include "engine/world/Collider2D.h"
#include "engine/world/LineRenderer.h"
#include "engine/world/ParticleSystem.h"

using eng::Node;
using eng::Vec2;

TEST_F(WorldTest, OverlapPointFindsTheLetterUnderTheFinger) {
    // A wheel of three letters, like the game's, scaled by its parent.
    Node* wheel = Node::Create("Wheel");
    // The parent scale applies to both the places and the radii, so a letter at (0, 1) stands at
    // (0, 2) in the world.
    wheel->localScale = {2, 2, 1};
    const Vec2 places[] = {{0, 1}, {-1, -.5f}, {1, -.5f}};
    for (int i = 0; i < 3; ++i) {
        Node* l = Node::Create("Letter" + std::to_string(i), wheel);
        l->anchoredPosition = places[i];
        l->AddComponent<eng::CircleCollider2D>()->radius = .3f;  // .6 in the world
    }
    struct Case {
        Vec2 finger;
        std::string hit;
    };
    // Letter0 reaches from its centre at y 2 up to 2.6: 2.55 hits and 2.65 misses. The point (2.3,
    // -1.3) is about 0.42 from Letter2's centre, inside 0.6.
    const Case cases[] = {{{0, 2}, "Letter0"}, {{0, 2.55f}, "Letter0"}, {{0, 2.65f}, ""},
                          {{-2, -1}, "Letter1"}, {{2.3f, -1.3f}, "Letter2"}, {{0, 0}, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.finger.x << "," << c.finger.y);
        eng::Collider2D* hit = eng::Physics2D::OverlapPoint(c.finger);
        EXPECT_EQ(hit ? hit->node()->name : "", c.hit);
    }
    // Through the camera, as the drag input does it.
    eng::Vec3 w = camera->ScreenToWorldPoint({360, 640 - 200, 0});
    ASSERT_NE(eng::Physics2D::OverlapPoint(w.xy()), nullptr);
    EXPECT_EQ(eng::Physics2D::OverlapPoint(w.xy())->node()->name, "Letter0");
    // Inactive and disabled colliders are not found; layer masks filter.
    wheel->Find("Letter0")->SetActive(false);
    EXPECT_EQ(eng::Physics2D::OverlapPoint({0, 2}), nullptr);
    EXPECT_EQ(eng::Physics2D::OverlapCircleAll({0, 0}, 1.6f).size(), 0u);  // 2.24 away, reach 2.2
    // Now the reach is 1.7 + 0.6 = 2.3, more than the 2.24 to either remaining letter. Letter0 is
    // inactive and does not count.
    EXPECT_EQ(eng::Physics2D::OverlapCircleAll({0, 0}, 1.7f).size(), 2u);
    wheel->Find("Letter1")->GetComponent<eng::Collider2D>()->layer = 3;
    // The mask has one bit per layer. Letter2 is just as near but was not moved to layer 3, so it
    // is filtered out.
    EXPECT_EQ(eng::Physics2D::OverlapCircleAll({0, 0}, 1.7f, 1 << 3).size(), 1u);
}

TEST_F(WorldTest, RayHitsComeNearestFirst) {
    // Created out of order in z, so a list in creation order would fail the check below.
    for (float z : {5.f, -1.f, 2.f}) {
        Node* n = Node::Create("At" + std::to_string(int(z)));
        n->SetPosition({0, 0, z});
        n->AddComponent<eng::BoxCollider2D>();
    }
    std::vector<std::string> names;
    for (auto* c : eng::Physics2D::GetRayIntersectionAll({.1f, .1f})) names.push_back(c->node()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"At-1", "At2", "At5"}));
}

TEST_F(WorldTest, BoxCollidersFollowRotation) {
    Node* n = Node::Create("Box");
    n->localRotation = 45;
    n->AddComponent<eng::BoxCollider2D>()->size = {2, .2f};
    // Turned by 45 degrees, the long axis runs through (0.6, 0.6), about 0.85 from the centre and
    // within the half length of 1. An unturned box would miss this point and contain (0.9, 0).
    EXPECT_NE(eng::Physics2D::OverlapPoint({.6f, .6f}), nullptr);
    EXPECT_EQ(eng::Physics2D::OverlapPoint({.9f, 0}), nullptr);
    // The point (0.9, 0) is about 0.64 off the long axis. Less the half thickness of 0.1 that
    // leaves a gap of about 0.54, which a radius of 0.6 bridges and 0.4 does not.
    EXPECT_NE(eng::Physics2D::OverlapCircle({.9f, 0}, .6f), nullptr);
    EXPECT_EQ(eng::Physics2D::OverlapCircle({.9f, 0}, .4f), nullptr);
}

TEST_F(WorldTest, ParticleBurstsEmitTheirCountAndDieAfterTheirLifetime) {
    Node* n = Node::Create("Burst");
    auto* ps = n->AddComponent<eng::ParticleSystem>();
    ps->looping = false;
    ps->duration = 1;
    ps->rateOverTime = 0;
    ps->startLifetime = {.5f, .8f};
    // Each burst is a time and a count: 30 at the start and 10 more after half a second.
    ps->bursts = {{0, 30}, {.5f, 10}};
    // The system already plays once it is added, so it is stopped and started again to run from
    // time 0 with these settings.
    ps->Stop();
    ps->Play();
    Frames();
    EXPECT_EQ(ps->particleCount(), 30);
    EXPECT_TRUE(ps->isPlaying());
    eng::Engine::Instance().StepSeconds(.5f);
    EXPECT_EQ(ps->particleCount(), 40);  // the first burst is still alive at 0.5 s
    // A copy made now starts with nothing and plays on its own.
    Node* copy = n->Clone(nullptr);
    auto* cps = copy->GetComponent<eng::ParticleSystem>();
    EXPECT_EQ(cps->particleCount(), 0);
    Frames();
    EXPECT_EQ(cps->particleCount(), 30);
    // About 1.5 s have passed for the original. Its last burst came at 0.5 s and lives at most 0.8
    // s, so all is gone by 1.3 s, and the 1 s duration is over without a loop.
    eng::Engine::Instance().StepSeconds(1.f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(WorldTest, BurstsAddedWhileAlreadyPlayingFireWithoutAStop) {
    auto* ps = Node::Create("Sparks")->AddComponent<eng::ParticleSystem>();  // plays as it is added
    ps->rateOverTime = 0;
    // Set after the system began to play but before its first frame, so a burst at time 0 must
    // still fire.
    ps->bursts = {{0, 12}};
    Frames();
    EXPECT_EQ(ps->particleCount(), 12);
}

TEST_F(WorldTest, ParticleRateLoopingAndGravity) {
    Node* n = Node::Create("Rain");
    n->SetPosition({5, 0, 0});
    auto* ps = n->AddComponent<eng::ParticleSystem>();
    ps->rateOverTime = 60;
    ps->duration = 1;
    // Longer than the test runs, so no particle dies and the count is simply 60 a second for 2 s.
    ps->startLifetime = 10;
    // Without a start speed gravity alone moves the particles: y falls, while x stays at the
    // node's 5.
    ps->startSpeed = 0;
    ps->gravityModifier = 1;
    ps->simulationSpace = eng::ParticleSystem::SimulationSpace::World;
    eng::Engine::Instance().StepSeconds(2.f);
    EXPECT_NEAR(ps->particleCount(), 120, 2);  // still emitting in its second cycle
    EXPECT_LT(ps->particles().front().position.y, -10);
    EXPECT_NEAR(ps->particles().front().position.x, 5, 1e-4f);
    ps->Stop(true, eng::ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(WorldTest, TrailKeepsRecentPositionsOnly) {
    Node* n = Node::Create("Comet");
    auto* trail = n->AddComponent<eng::TrailRenderer>();
    trail->time = .5f;
    // One frame per step of 0.2, so the last point is 59 * 0.2 = 11.8. Half a second back is 30
    // steps or 6 units, which leaves the oldest point near 5.8.
    for (int i = 0; i < 60; ++i) {
        n->SetPosition({i * .2f, 0, 0});
        Frames();
    }
    // Half a second at 60 fps: about 30 points, newest first.
    EXPECT_NEAR(trail->positionCount(), 30, 1);
    EXPECT_NEAR(trail->Points().front().x, 11.8f, 1e-4f);
    EXPECT_GT(trail->Points().back().x, 5.6f);
}

TEST_F(WorldTest, LinePointsInLocalSpaceFollowTheNode) {
    Node* n = Node::Create("Line");
    n->SetPosition({1, 2, 0});
    auto* line = n->AddComponent<eng::LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 0, 0}});
    // In world space, the default, the node's position is ignored. In local space it is added: (1,
    // 0) + (1, 2) = (2, 2).
    EXPECT_EQ(line->WorldPoints()[1], (Vec2{1, 0}));
    line->useWorldSpace = false;
    EXPECT_EQ(line->WorldPoints()[1], (Vec2{2, 2}));
}

namespace {
// Writes enter and exit events into one list, as + or - with the other node's name, so that their
// order can be checked too.
struct TickCounter : eng::Component, eng::ITriggerHandler2D {
    std::vector<std::string> got;
    void OnTriggerEnter2D(eng::Collider2D& other) override { got.push_back("+" + other.node()->name); }
    void OnTriggerExit2D(eng::Collider2D& other) override { got.push_back("-" + other.node()->name); }
};
}  // namespace

TEST_F(WorldTest, TriggersHearCollidersEnterAndLeave) {
    // A turning wheel with two pegs passes a fixed pointer.
    Node* pointer = Node::Create("Pointer");
    pointer->SetPosition({0, 2, 0});
    auto* trigger = pointer->AddComponent<eng::BoxCollider2D>();
    trigger->isTrigger = true;
    trigger->size = {.2f, .6f};
    auto* ticks = pointer->AddComponent<TickCounter>();
    Node* wheel = Node::Create("Wheel");
    for (int i = 0; i < 2; ++i) {
        Node* peg = Node::Create("Peg" + std::to_string(i), wheel);
        peg->anchoredPosition = i == 0 ? Vec2{2, 0} : Vec2{-2, 0};
        peg->AddComponent<eng::BoxCollider2D>()->size = {.2f, .2f};
    }
    // A frame with no peg near the pointer, to show that nothing is reported without an overlap.
    Frames();
    EXPECT_TRUE(ticks->got.empty());
    // Peg0 passes the pointer at the top after 90 degrees, while Peg1 goes through the bottom, so
    // one enter and one exit are due. A peg moves about 0.17 a frame, less than the 0.4 over which
    // the two boxes overlap, so no frame step can jump the contact.
    for (int step = 0; step < 36; ++step) {  // half a turn, 5 degrees a frame
        wheel->localRotation += 5;
        Frames();
    }
    EXPECT_EQ(ticks->got, (std::vector<std::string>{"+Peg0", "-Peg0"}));
    // Two solid colliders never make a contact.
    trigger->isTrigger = false;
    // The second half turn brings Peg1 past the pointer. With the trigger flag off it must add
    // nothing, so the list keeps its two entries.
    for (int step = 0; step < 36; ++step) {
        wheel->localRotation += 5;
        Frames();
    }
    EXPECT_EQ(ticks->got.size(), 2u);
}
