/*
 * Tests the tween builders that work on nodes, components and plain property holders, with the
 * engine's frame loop driving the updates. The fixture resets the engine and installs the tween
 * update before each test; Seconds then steps engine frames, which in turn advance the tweens.
 * Much of the checking is about lifetime: destroying a node has to end whatever is tied to it
 * without running its callbacks. The fake widgets at the end offer just the members that the
 * templated builders use.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/tween/NodeTweens.h"

using namespace eng;

namespace {

// Tweens stepped by the engine's own frame, as in the game.
class NodeTweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Tweens::Clear();
        Tweens::Install();
        Tweens::Install();  // twice: still one update per frame
    }
    void TearDown() override {
        Tweens::Clear();
        Engine::Reset();
    }
    // Rounds to whole frames of 1/64 s. The times used here are multiples of that, so 0.125 s is
    // exactly 8 frames and no rounding error builds up.
    static void Seconds(float s) { Engine::Instance().StepFrames(int(s * 64 + 0.5f), 1.f / 64); }
};

}  // namespace

TEST_F(NodeTweenTest, NodePropertiesReachTheirEndValues) {
    Node* parent = Node::Create("Parent");
    parent->SetLocalPosition({100, 0, 0});
    Node* n = Node::Create("Panel", parent);
    // The target is in world space: with the parent at x = 100, ending at 150 means a local x of
    // 50.
    Tweens::Move(n, {150, 20, 0}, 0.5f);
    Tweens::Scale(n, 2.f, 0.5f).SetEase(Ease::OutBack);
    Tweens::Rotate(n, 720, 0.5f);
    Node* m = Node::Create("Label", parent);
    // X and Y are separate tweens on one field, so each must leave the other's axis alone.
    Tweens::AnchorPosX(m, 300, 0.25f);
    Tweens::AnchorPosY(m, -40, 0.25f);
    Seconds(0.25f);
    EXPECT_NEAR(n->position().x, 125, 1e-3f);  // world space: halfway from 100 to 150
    // Half of 720: the two full turns are kept, not reduced to the equal angle 0.
    EXPECT_NEAR(n->localRotation, 360, 1e-3f);
    EXPECT_EQ(m->anchoredPosition, (Vec2{300, -40}));
    Seconds(0.25f);
    EXPECT_NEAR(n->position().x, 150, 1e-3f);
    EXPECT_NEAR(n->localPosition().x, 50, 1e-3f);
    EXPECT_EQ(n->localScale, (Vec3{2, 2, 2}));
    EXPECT_EQ(n->localRotation, 720);
}

TEST_F(NodeTweenTest, DestroyedNodeEndsItsTweensSilently) {
    Node* n = Node::Create("Coin");
    bool called = false;
    Tween t = Tweens::Path(n, {{0, 0, 0}, {50, 80, 0}, {100, 0, 0}}, 1.f).OnComplete([&] { called = true; });
    Seconds(0.25f);
    EXPECT_TRUE(Tweens::IsTweening(n));
    n->Destroy();
    // Long enough for the path to have finished, so a surviving tween would have set called.
    Seconds(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(called);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(NodeTweenTest, DelayedCallIsDroppedWithItsOwner) {
    Node* owner = Node::Create("Owner");
    Node* keeper = Node::Create("Keeper");
    int calls = 0;
    Tweens::DelayedCall(TargetOf(owner), 0.5f, [&] { ++calls; });
    Tweens::DelayedCall(TargetOf(keeper), 0.5f, [&] { ++calls; });
    Seconds(0.25f);
    // Halfway through both delays; the keeper's call still comes due at 0.5 s.
    owner->Destroy();
    Seconds(0.5f);
    EXPECT_EQ(calls, 1);
}

TEST_F(NodeTweenTest, KillByNodeLeavesOtherTargetsRunning) {
    Node* a = Node::Create("A");
    Node* b = Node::Create("B");
    Tweens::AnchorPos(a, {10, 10}, 1.f);
    Tweens::PunchScale(a, {0.2f, 0.2f, 0}, 1.f);
    Tweens::AnchorPos(b, {10, 10}, 1.f);
    Seconds(0.5f);
    // Completing on kill puts the anchor on its target, but a punch ends where it began, so the
    // scale returns to 1.
    EXPECT_EQ(Tweens::KillTweensOf(a, true), 2);
    EXPECT_EQ(a->anchoredPosition, (Vec2{10, 10}));
    EXPECT_EQ(a->localScale, (Vec3{1, 1, 1}));
    EXPECT_TRUE(Tweens::IsTweening(b));
}

TEST_F(NodeTweenTest, EngineTimeScaleHoldsScaledTweensOnly) {
    Node* n = Node::Create("Bar");
    float fill = 0, volume = 1;
    Tweens::FillAmount(TargetOf(n), [&] { return fill; }, [&](float v) { fill = v; }, 1, 0.5f);
    Tweens::Volume(TargetOf(n), [&] { return volume; }, [&](float v) { volume = v; }, 0, 0.5f).SetUnscaled();
    // With scaled time stopped, half a second of frames leaves fill at its start, while the
    // unscaled volume tween runs to its end.
    Time::timeScale = 0;
    Seconds(0.5f);
    EXPECT_EQ(fill, 0);
    EXPECT_EQ(volume, 0);
    Time::timeScale = 1;
    Seconds(0.5f);
    EXPECT_EQ(fill, 1);
}

TEST_F(NodeTweenTest, FadeChangesOnlyAlpha) {
    Node* n = Node::Create("Image");
    Color c{0.2f, 0.4f, 0.6f, 1};
    Tweens::Fade(TargetOf(n), [&] { return c; }, [&](Color v) { c = v; }, 0, 0.25f);
    Seconds(0.125f);
    // The new red survives because the fade takes the current colour at each step and replaces
    // just its alpha. Blending from a colour stored at the start would bring 0.2 back.
    c.r = 0.9f;  // someone else recolours it meanwhile
    Seconds(0.125f);
    EXPECT_EQ(c, (Color{0.9f, 0.4f, 0.6f, 0}));
}

namespace {

struct FakeImage : Component {
    Color color{1, 0, 0, 1};
    float fillAmount = 0;
};
struct FakeGroup : Component {
    float alpha = 1;
};
struct FakeSource : Component {
    // Here the builder has to go through a getter and a setter, unlike the plain fields of the
    // other fakes.
    float Volume() const { return v; }
    void SetVolume(float x) { v = x; }
    float v = 1;
};
struct FakeSlider {  // not a component: no lifetime to follow
    float value = 0;
};

}  // namespace

TEST_F(NodeTweenTest, WidgetsByTheirUsualPropertyNames) {
    Node* n = Node::Create("Widgets");
    auto* img = n->AddComponent<FakeImage>();
    auto* group = n->AddComponent<FakeGroup>();
    auto* source = n->AddComponent<FakeSource>();
    FakeSlider slider;
    // Fade works on the alpha inside color for an image, but on the alpha field itself for a
    // group.
    Tweens::Fade(img, 0.f, 0.25f);
    Tweens::FillAmount(img, 1.f, 0.25f);
    Tweens::Fade(group, 0.f, 0.25f);
    Tweens::Volume(source, 0.5f, 0.25f);
    // A raw pointer with nothing to track its lifetime: slider has to outlive the tween, which
    // ends within the next 0.25 s.
    Tweens::SliderValue(&slider, 3.f, 0.25f);
    EXPECT_TRUE(Tweens::IsTweening(img));
    Seconds(0.25f);
    EXPECT_EQ(img->color, (Color{1, 0, 0, 0}));
    EXPECT_EQ(img->fillAmount, 1);
    EXPECT_EQ(group->alpha, 0);
    EXPECT_EQ(source->v, 0.5f);
    EXPECT_EQ(slider.value, 3);

    Tweens::ColorTo(img, Color{0, 1, 0, 1}, 1.f);
    Seconds(0.25f);
    n->Destroy();  // the image goes with its node; its tween stops quietly
    Seconds(1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}
