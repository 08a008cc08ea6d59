/*
 * Checks how an animator moves between states and writes its clips' values out through setter
 * callbacks. Triggers and bools choose the transitions, time steps move the current clip on, and
 * events and end callbacks report back. The first tests call Step by hand on an animator without a
 * node, so the time of each step is exact. The later ones attach it to a node and let the engine's
 * frames drive it, with the engine reset around each test because it is shared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/anim/DialogClips.h"
#include "engine/Log.h"

using namespace eng;

namespace {

// The starting scale and alpha are 1 while the clip starts both at 0, so a test can tell whether a
// track has written to them.
struct Pose {
    float scale = 1, alpha = 1;
    Vec2 pos;
};

// "Idle" plus "Pop": scale 0 -> 1.2 -> 1 and alpha 0 -> 1 over 0.5 s, on the trigger "pop".
std::shared_ptr<Animator> PopAnimator(Pose& pose, std::vector<std::string>& log) {
    // The callbacks hold the pose and the log by reference, so both must outlive the returned
    // animator.
    auto anim = std::make_shared<Animator>();
    anim->AddState("Idle");
    AnimationClip pop("pop", 0.5f);
    pop.AddFloat([&](float v) { pose.scale = v; }, {{0, 0}, {0.25f, 1.2f}, {0.5f, 1}})
        .AddFloat([&](float v) { pose.alpha = v; }, {{0, 0}, {0.5f, 1}})
        .AddVec2([&](Vec2 v) { pose.pos = v; }, {{0, {0, -50}, Ease::OutQuad}, {0.5f, {0, 0}}})
        .AddEvent(0.25f, [&] { log.push_back("peak"); });
    anim->AddState("Pop", pop);
    anim->AddTriggerTransition("Idle", "Pop", "pop");
    anim->OnStateEnd("Pop", [&] { log.push_back("end"); });
    return anim;
}

}  // namespace

TEST(Animator, TriggerChangesStateAndTheEndEventFiresAfterTheClip) {
    Pose pose;
    std::vector<std::string> log;
    auto anim = PopAnimator(pose, log);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");  // before any step, as dialogs check at once
    anim->Step(0.125f);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    EXPECT_EQ(pose.scale, 1);  // Idle has no tracks

    anim->SetTrigger("pop");
    // One step both takes the transition and plays the new clip. 0.125 s is halfway to the key at
    // 0.25 s, so the scale is 0.6, and it is a quarter of the clip's 0.5 s.
    anim->Step(0.125f);
    EXPECT_EQ(anim->CurrentStateName(), "Pop");
    EXPECT_FALSE(anim->IsTriggerSet("pop"));  // used up
    EXPECT_FLOAT_EQ(pose.scale, 0.6f);
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0.25f);
    // The clip reaches 0.25 s, exactly the time of the event, and that is enough to fire it.
    anim->Step(0.125f);
    EXPECT_EQ(log, std::vector<std::string>{"peak"});
    // At 0.375 s nothing new may fire: the peak is past and the end not yet reached.
    anim->Step(0.125f);
    EXPECT_TRUE(log.size() == 1);
    anim->Step(0.125f);
    EXPECT_EQ(log, (std::vector<std::string>{"peak", "end"}));
    EXPECT_EQ(pose.scale, 1);
    EXPECT_EQ(pose.alpha, 1);
    EXPECT_EQ(pose.pos, (Vec2{0, 0}));

    anim->Step(0.25f);  // holds the last frame, the end event does not repeat
    // Time keeps counting after the end of a clip that does not loop: 0.75 s / 0.5 s = 1.5.
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 1.5f);
    EXPECT_EQ(pose.scale, 1);
    EXPECT_EQ(log.size(), 2u);
}

TEST(Animator, ResetTriggerAndBoolConditions) {
    auto anim = std::make_shared<Animator>();
    anim->AddState("Off");
    anim->AddState("On");
    // Both conditions must hold together. A trigger is used up only when the transition is taken,
    // so a set trigger can wait for the bool.
    anim->AddTransition({"Off", "On", {{Animator::Condition::Trigger, "flip"}, {Animator::Condition::IfTrue, "ready"}}});
    anim->AddTransition({"On", "Off", {{Animator::Condition::IfFalse, "ready"}}});

    anim->SetTrigger("flip");
    anim->Step(0.1f);
    EXPECT_EQ(anim->CurrentStateName(), "Off");  // not ready: the trigger waits
    EXPECT_TRUE(anim->IsTriggerSet("flip"));
    // With the waiting trigger withdrawn, "ready" alone must not cause the change.
    anim->ResetTrigger("flip");
    anim->SetBool("ready", true);
    anim->Step(0.1f);
    EXPECT_EQ(anim->CurrentStateName(), "Off");
    anim->SetTrigger("flip");
    anim->Step(0.1f);
    EXPECT_EQ(anim->CurrentStateName(), "On");
    anim->SetBool("ready", false);
    anim->Step(0.1f);
    EXPECT_EQ(anim->CurrentStateName(), "Off");
}

TEST(Animator, LoopingClipsPlayAtNormalisedTimeAndSpeed) {
    float v = 0;
    int ends = 0;
    auto anim = std::make_shared<Animator>();
    AnimationClip spin("spin", 1.f, true);
    spin.AddFloat([&](float x) { v = x; }, {{0, 0}, {1, 360}});
    anim->AddState("Spin", spin, 2);  // the state plays at double speed
    anim->OnStateEnd("Spin", [&] { ++ends; });
    // Play writes the values at once, without a step: a quarter of 360 is 90.
    anim->Play("Spin", 0.25f);
    EXPECT_FLOAT_EQ(v, 90);
    // 0.25 s at double speed is half a turn, from 0.25 to 0.75, which gives 270.
    anim->Step(0.25f);
    EXPECT_FLOAT_EQ(v, 270);
    anim->speed = 0.5f;
    // The two speeds multiply: 1 s * 0.5 * 2 is one clip second. The normalised time keeps the
    // whole turns, 1.75, while the value uses only the fraction.
    anim->Step(1.f);  // one more clip second: a full turn and one wrap
    EXPECT_FLOAT_EQ(v, 270);
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 1.75f);
    EXPECT_EQ(ends, 1);

    LogCapture cap;
    // The message is expected, so echo is off while it is logged. The setting is shared and has to
    // be switched back on for later tests.
    Log::SetEcho(false);
    anim->Play("Missing");
    Log::SetEcho(true);
    EXPECT_TRUE(cap.Contains("no state named Missing"));
    EXPECT_EQ(anim->CurrentStateName(), "Spin");
}

TEST(DialogClips, OpenAndCloseShapes) {
    // -1 lies outside the values checked below, so a setter that never ran would show up.
    float scale = -1, alpha = -1;
    AnimationClip open = DialogClips::Open([&](float s) { scale = s; }, [&](float a) { alpha = a; });
    EXPECT_FLOAT_EQ(open.length, 0.3f);
    open.Sample(0);
    EXPECT_FLOAT_EQ(scale, 0.6f);
    EXPECT_FLOAT_EQ(alpha, 0);
    // The scale overshoots to 1.05 at 0.2 s before it settles at 1.
    open.Sample(0.2f);
    EXPECT_FLOAT_EQ(scale, 1.05f);
    open.Sample(0.3f);
    EXPECT_FLOAT_EQ(scale, 1);
    EXPECT_FLOAT_EQ(alpha, 1);

    // A null alpha setter gives a clip with no fade. The 0.5 set next is a value that must survive
    // the sampling.
    AnimationClip close = DialogClips::Close([&](float s) { scale = s; }, nullptr);
    alpha = 0.5f;
    close.Sample(0.2f);
    EXPECT_FLOAT_EQ(close.length, 0.2f);
    EXPECT_FLOAT_EQ(scale, 0.8f);
    EXPECT_FLOAT_EQ(alpha, 0.5f);  // scale-only clip leaves alpha alone
}

// The engine is one shared instance. Resetting it before and after keeps one test's nodes and
// state out of the next.
class AnimatorOnNode : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

TEST_F(AnimatorOnNode, DialogAnimatorShowsReturnsToIdleAndHides) {
    Node* panel = Node::Create("Dialog");
    float alpha = 1;
    auto* anim = panel->AddComponent<Animator>();
    DialogClips::Setup(*anim, [panel](float s) { panel->localScale = {s, s, 1}; }, [&](float a) { alpha = a; });
    Engine& e = Engine::Instance();
    e.StepFrames(2);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");

    anim->SetTrigger("showScaleFade");
    e.StepFrames(1);
    EXPECT_EQ(anim->CurrentStateName(), "ShowScaleFade");
    EXPECT_LT(panel->localScale.x, 1);
    // 0.3 s is the full length of the opening clip, so the panel is at its final size. The return
    // to Idle is seen one frame later.
    e.StepSeconds(0.3f);
    EXPECT_EQ(panel->localScale, (Vec3{1, 1, 1}));
    EXPECT_EQ(alpha, 1);
    e.StepFrames(1);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");

    anim->SetTrigger("hideScale");
    // 0.25 s runs past the closing clip's 0.2 s. Unlike the opening, this state does not go back
    // to Idle, and the panel stays at 0.8.
    e.StepSeconds(0.25f);
    EXPECT_EQ(anim->CurrentStateName(), "HideScale");
    EXPECT_FLOAT_EQ(panel->localScale.x, 0.8f);
    EXPECT_EQ(alpha, 1);
}

TEST_F(AnimatorOnNode, DisabledAnimatorHoldsAndEnablingStartsOver) {
    Node* star = Node::Create("Star");
    float v = 0;
    auto* anim = star->AddComponent<Animator>();
    AnimationClip pulse("pulse", 1.f, true);
    pulse.AddFloat([&](float x) { v = x; }, {{0, 0}, {1, 1}});
    anim->AddState("Pulse", pulse);
    Engine& e = Engine::Instance();
    // 30 frames of 1/60 s make half of the one-second clip. The sums are not exact in floating
    // point, hence the tolerance.
    e.StepFrames(30, 1.f / 60);
    EXPECT_NEAR(anim->NormalizedTime(), 0.5f, 1e-4f);
    anim->SetEnabled(false);
    e.StepFrames(30, 1.f / 60);
    EXPECT_NEAR(v, 0.5f, 1e-4f);
    // Enabling starts the clip from 0, so 15 frames give 0.25. Had it carried on from 0.5, the
    // result would be 0.75.
    anim->SetEnabled(true);
    e.StepFrames(15, 1.f / 60);
    EXPECT_NEAR(anim->NormalizedTime(), 0.25f, 1e-4f);

    // Frames still run at a time scale of 0, but they carry no time, so the clip stays where it
    // was.
    Time::timeScale = 0;
    e.StepFrames(15, 1.f / 60);
    EXPECT_NEAR(anim->NormalizedTime(), 0.25f, 1e-4f);
}
