/*
 * Covers single tweens from creation to death: end values, callbacks, delays, loops, pausing,
 * killing, targets, time scaling and the builders for different value types. Each test builds a
 * tween over local variables through a getter and a setter, steps the manager with the fixture's
 * helpers and then reads the variables and callback records. A handle remains usable after its
 * tween has ended, which lets the tests check that later calls on it have no effect. Tests that
 * loop over cases clear the manager first, so no tween from the previous case keeps running.
 */
#include <memory>
#include <string>
#include <vector>

#include "TweenFixture.h"

using namespace eng;

TEST_F(TweenTest, EndsExactlyOnTheEndValueWithCallbacksInOrder) {
    Value x;
    std::vector<std::string> calls;
    int updates = 0;
    Tween t = Tweens::To(x.Get(), x.Set(), 10.f, 1.f)
                  .SetEase(Ease::OutQuad)
                  .OnStart([&] { calls.push_back("start"); })
                  .OnUpdate([&] { ++updates; })
                  .OnComplete([&] { calls.push_back("complete"); })
                  .OnKill([&] { calls.push_back("kill"); });
    EXPECT_TRUE(t.IsPlaying());
    float last = x.v;
    // OutQuad never turns back between 0 and 1, so the value must not fall from one frame to the
    // next.
    for (int i = 0; i < 10; ++i) {
        Step(1, 0.1f);
        EXPECT_GE(x.v, last);
        last = x.v;
    }
    Step(1, 0.1f);  // float frame times may leave a sliver
    EXPECT_EQ(x.v, 10.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete", "kill"}));
    EXPECT_GE(updates, 10);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // A finished tween has left the manager, so further frames must not repeat its callbacks.
    Step(3, 0.1f);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    Value x;
    Tweens::To(x.Get(), x.Set(), 10.f, 1.f).SetDelay(0.5f);
    Advance(0.25f);
    EXPECT_EQ(x.v, 0);
    x.v = 6;  // changed during the delay: the tween starts from here
    // 0.25 s ends the delay and 0.5 s is half the run: 6 + (10 - 6) / 2 = 8.
    Advance(0.25f + 0.5f);
    EXPECT_FLOAT_EQ(x.v, 8);
    Advance(0.5f);
    EXPECT_EQ(x.v, 10);
}

// At 1.25 s the second pass is a quarter done: Restart gives 2.5, Yoyo 10 - 2.5 = 7.5, and
// Incremental continues from the first end, 10 + 2.5 = 12.5.
TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        float at1_25, atEnd;
    } cases[] = {
        {LoopType::Restart, 2.5f, 10},
        {LoopType::Yoyo, 7.5f, 0},
        {LoopType::Incremental, 12.5f, 20},
    };
    for (const Case& c : cases) {
        Tweens::Clear();
        Value x;
        int steps = 0, completes = 0;
        Tweens::To(x.Get(), x.Set(), 10.f, 1.f)
            .SetLoops(2, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        Advance(1.25f);
        EXPECT_FLOAT_EQ(x.v, c.at1_25) << int(c.type);
        EXPECT_EQ(steps, 1);
        // Runs to 2.25 s, past the end at 2 s, so the final values and counts must also hold
        // afterwards.
        Advance(1);
        EXPECT_FLOAT_EQ(x.v, c.atEnd) << int(c.type);
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilledAndCompleteOnKill) {
    Value x;
    bool done = false;
    Tween t = Tweens::To(x.Get(), x.Set(), 4.f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { done = true; });
    // 100.25 s is 200 full passes of 0.5 s plus half of one. After an even number of passes the
    // yoyo is going forwards, so x is 2 on its way to 4.
    Advance(100.25f, 0.25f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FLOAT_EQ(x.v, 2);
    EXPECT_FALSE(done);
    // An endless tween has no last pass, so completing it on kill lands on the end value and still
    // runs OnComplete.
    t.Kill(true);
    EXPECT_TRUE(done);
    EXPECT_EQ(x.v, 4);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, PauseRestartCompleteAndKeptAliveTween) {
    Value x;
    int completes = 0;
    Tween t = Tweens::To(x.Get(), x.Set(), 10.f, 1.f).SetAutoKill(false).OnComplete([&] { ++completes; });
    Advance(0.5f);
    t.Pause();
    Advance(0.5f);
    EXPECT_FLOAT_EQ(x.v, 5);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    // Jumps to the end within the call, without waiting for a frame.
    t.Complete();
    EXPECT_EQ(x.v, 10);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(t.IsActive());  // no auto-kill
    EXPECT_FALSE(t.IsPlaying());

    t.Restart();
    // The value goes back inside Restart itself, before any update. The stored start is used, not
    // the 10 that x holds at that moment.
    EXPECT_EQ(x.v, 0);  // the start value read the first time
    Advance(0.25f);
    EXPECT_FLOAT_EQ(x.v, 2.5f);
    Advance(1);
    EXPECT_EQ(completes, 2);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    t.Restart();  // dead handles do nothing
    Advance(0.5f);
    EXPECT_EQ(x.v, 10);
}

TEST_F(TweenTest, ZeroDurationLandsOnTheNextFrame) {
    Value x;
    bool done = false;
    Tweens::To(x.Get(), x.Set(), 3.f, 0).OnComplete([&] { done = true; });
    // Building the tween does not call the setter; even a zero duration needs one update.
    EXPECT_EQ(x.v, 0);
    Step(1, 1.f / 60);
    EXPECT_EQ(x.v, 3);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, KillTweensOfWithAndWithoutComplete) {
    Value a, b, other;
    int target1 = 0, target2 = 0;
    std::vector<std::string> calls;
    Tweens::To(a.Get(), a.Set(), 10.f, 1.f).SetTarget(&target1).OnComplete([&] { calls.push_back("a"); });
    Tweens::To(b.Get(), b.Set(), 20.f, 1.f).SetTarget(&target1).OnComplete([&] { calls.push_back("b"); });
    Tweens::To(other.Get(), other.Set(), 5.f, 1.f).SetTarget(&target2).OnComplete([&] { calls.push_back("o"); });
    Advance(0.5f);
    EXPECT_TRUE(Tweens::IsTweening(&target1));

    // Both tweens share the key &target1, and the return value is the number killed. Their
    // OnComplete callbacks are not run.
    EXPECT_EQ(Tweens::KillTweensOf(&target1), 2);
    EXPECT_FALSE(Tweens::IsTweening(&target1));
    EXPECT_TRUE(Tweens::IsTweening(&target2));
    Advance(1);
    EXPECT_FLOAT_EQ(a.v, 5);  // left where it was stopped
    EXPECT_FLOAT_EQ(b.v, 10);
    EXPECT_EQ(calls, std::vector<std::string>{"o"});

    Tweens::To(a.Get(), a.Set(), 0.f, 1.f).SetTarget(&target1).OnComplete([&] { calls.push_back("a"); });
    Advance(0.25f);
    // This tween started from the 5 left behind; completing it sets the end value 0 at once.
    EXPECT_EQ(Tweens::KillTweensOf(&target1, true), 1);
    EXPECT_EQ(a.v, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"o", "a"}));
    EXPECT_EQ(Tweens::KillTweensOf(&target1), 0);
}

TEST_F(TweenTest, DeadTargetKillsTheTweenSilently) {
    struct Panel {
        float alpha = 1;
    };
    auto panel = std::make_shared<Panel>();
    Panel* raw = panel.get();
    int calls = 0;
    // The lambdas hold the raw pointer, not the shared_ptr, so they don't keep the panel alive.
    // The owner passed to SetTarget is what lets the tween notice that the panel is gone.
    Tween t = Tweens::To([raw] { return raw->alpha; }, [raw](float v) { raw->alpha = v; }, 0.f, 1.f)
                  .SetTarget(raw, panel)
                  .OnUpdate([&] { ++calls; })
                  .OnComplete([&] { ++calls; })
                  .OnKill([&] { ++calls; });
    Advance(0.5f);
    // OnUpdate has already been counted for the first half second, so later checks compare with
    // this number instead of zero.
    int before = calls;
    panel.reset();  // the setter would now write to freed memory
    // The handle reports the death straight away, with no update in between.
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(raw));
    Advance(1);
    EXPECT_EQ(calls, before);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // Explicit calls on the dead handle must not reach the callbacks or the freed panel either.
    t.Complete();
    t.Kill(true);
    EXPECT_EQ(calls, before);
}

TEST_F(TweenTest, DelayedCallsFollowScaledOrUnscaledTime) {
    int scaled = 0, unscaled = 0;
    Tweens::DelayedCall(0.5f, [&] { ++scaled; });
    Tweens::DelayedCall(0.5f, [&] { ++unscaled; }, true);
    Step(64, 1.f / 64, 0);  // a second with the time scale at 0
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
    // 16 frames at double speed add 0.5 s of scaled time, exactly the delay.
    Step(16, 1.f / 64, 2);  // a quarter second at double speed
    EXPECT_EQ(scaled, 1);
    Step(64, 1.f / 64);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(unscaled, 1);
}

// KeepTurns blends the raw numbers, so 350 to 10 goes down through 180. Shortest turns by at most
// 180 degrees from the start: 350 to 10 becomes +20 and ends at 370, and 10 to 350 becomes -20 and
// ends at -10. The end value may therefore lie outside 0 to 360.
TEST_F(TweenTest, RotationKeepsTurnsOrTakesTheShortestWay) {
    struct Case {
        float from, to;
        RotateMode mode;
        float half, end;
    } cases[] = {
        {0, 720, RotateMode::KeepTurns, 360, 720},
        {0, 720, RotateMode::Shortest, 0, 0},
        {350, 10, RotateMode::KeepTurns, 180, 10},
        {350, 10, RotateMode::Shortest, 360, 370},
        {10, 350, RotateMode::Shortest, 0, -10},
        {0, 180, RotateMode::Shortest, 90, 180},
    };
    for (const Case& c : cases) {
        Tweens::Clear();
        Value angle{c.from};
        float travelled = 0, last = c.from;
        Tweens::Rotate(angle.Get(), angle.Set(), c.to, 1.f, c.mode).OnUpdate([&] {
            travelled += std::abs(angle.v - last);
            last = angle.v;
        });
        Advance(0.5f);
        EXPECT_NEAR(angle.v, c.half, 1e-3f) << c.from << " -> " << c.to;
        Advance(0.5f);
        EXPECT_NEAR(angle.v, c.end, 1e-3f) << c.from << " -> " << c.to;
        // The sum of the frame moves equals the net distance only if the angle never reverses. The
        // tolerance is wider because rounding adds up over the frames.
        EXPECT_NEAR(travelled, std::abs(c.end - c.from), 1e-2f);
    }
}

TEST_F(TweenTest, VectorAndColourBuildersBlendEveryComponent) {
    Vec2 p{0, 0};
    Color col = Color::White();
    Tweens::To([&] { return p; }, [&](Vec2 v) { p = v; }, Vec2{10, -4}, 1.f);
    // FromTo is given its start value, so it needs no getter.
    Tweens::FromTo([&](Color c) { col = c; }, Color{1, 0, 0, 0}, Color{0, 0, 1, 1}, 1.f);
    Advance(0.5f);
    EXPECT_EQ(p, (Vec2{5, -2}));
    EXPECT_EQ(col, (Color{0.5f, 0, 0.5f, 0.5f}));
    Advance(0.5f);
    EXPECT_EQ(p, (Vec2{10, -4}));
    EXPECT_EQ(col, (Color{0, 0, 1, 1}));
}

TEST_F(TweenTest, RelativeTweenAndCallbacksStartingNewTweens) {
    Value x{100};
    int chained = 0;
    Tweens::By(x.Get(), x.Set(), 200.f, 0.25f).OnComplete([&] {
        // Made during the update: it starts moving on the next frame.
        Tweens::To(x.Get(), x.Set(), 0.f, 0.25f).OnComplete([&] { ++chained; });
    });
    Advance(0.25f);
    // By adds 200 to the start of 100. Exactly 300 also shows that the tween created in the
    // callback has not moved x in this frame.
    EXPECT_EQ(x.v, 300);
    Advance(0.125f);
    EXPECT_FLOAT_EQ(x.v, 150);
    Advance(0.125f);
    EXPECT_EQ(chained, 1);
    EXPECT_EQ(x.v, 0);
}

TEST_F(TweenTest, KillingFromInsideACallbackStopsAtOnce) {
    Value x;
    // Declared before it is assigned because the update callback captures the handle by reference
    // and kills through it.
    Tween t;
    int updates = 0, completes = 0;
    t = Tweens::To(x.Get(), x.Set(), 10.f, 1.f)
            .OnUpdate([&] {
                if (++updates == 3) t.Kill();
            })
            .OnComplete([&] { ++completes; });
    Advance(2);
    // The kill takes effect within the third update: no fourth one follows, and completion is
    // never reported although two seconds pass.
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(t.IsActive());
}
