/*
 * Checks how sequences place, start, loop, nest and kill their child tweens. Children are built
 * first and then handed to a sequence, which from then on steps them as one entry in the manager.
 * Clock records when callbacks fire, so that a whole timeline can be compared at once; the other
 * tests read the animated values at chosen moments. The times are multiples of 1/64 s, which makes
 * exact comparison possible.
 */
#include <map>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/Log.h"

using namespace eng;

namespace {

// Test clock: frames of 1/64 s, so every time below is hit exactly.
struct Clock {
    double now = 0;
    // Holds the latest time for each name, so a callback that fires twice overwrites its first
    // entry.
    std::map<std::string, double> at;
    // The callback keeps a pointer to this clock, which must outlive the tweens it is given to.
    Tween::Callback Mark(std::string name) {
        return [this, name] { at[name] = now; };
    }
    void Run(double seconds) {
        for (int i = 0, n = int(seconds * 64 + 0.5); i < n; ++i) {
            // Moved on before the update, so callbacks see the time at the end of their frame.
            now += 1.0 / 64;
            Tweens::Update(1.f / 64, 1.f / 64);
        }
    }
};

}  // namespace

TEST_F(TweenTest, SequenceTimingWithJoinInsertAndIntervals) {
    Clock clock;
    Value a, b, c, d;
    Sequence s = Tweens::Sequence();
    // Before the prepend, a runs 0 to 1, b 0 to 0.5, d 0.25 to 0.75 and c 1.5 to 2.5, with the
    // callback at 2.5. PrependInterval then shifts all of it by 0.5, the inserted d included, for
    // a total of 3.
    s.Append(Tweens::To(a.Get(), a.Set(), 1.f, 1.f).OnStart(clock.Mark("a+")).OnComplete(clock.Mark("a")))
        .Join(Tweens::To(b.Get(), b.Set(), 1.f, 0.5f).OnStart(clock.Mark("b+")).OnComplete(clock.Mark("b")))
        .AppendInterval(0.5f)
        .Append(Tweens::To(c.Get(), c.Set(), 1.f, 1.f).OnStart(clock.Mark("c+")).OnComplete(clock.Mark("c")))
        .Insert(0.25f, Tweens::To(d.Get(), d.Set(), 1.f, 0.5f).OnStart(clock.Mark("d+")).OnComplete(clock.Mark("d")))
        .AppendCallback(clock.Mark("call"))
        .PrependInterval(0.5f);
    s.OnComplete(clock.Mark("seq"));
    EXPECT_FLOAT_EQ(s.Duration(), 3);
    EXPECT_EQ(Tweens::ActiveCount(), 1);  // the children belong to the sequence

    clock.Run(1);
    // At 1 s, a is half done, b has just ended, d is 0.25 s into its 0.5 s and c has not begun.
    EXPECT_FLOAT_EQ(a.v, 0.5f);
    EXPECT_FLOAT_EQ(b.v, 1);
    EXPECT_FLOAT_EQ(d.v, 0.5f);
    EXPECT_EQ(c.v, 0);
    clock.Run(2.5);
    std::map<std::string, double> want = {
        {"a+", 0.5}, {"a", 1.5}, {"b+", 0.5}, {"b", 1.0},   {"c+", 2.0},
        {"c", 3.0},             {"d+", 0.75}, {"d", 1.25},          {"call", 3.0}, {"seq", 3.0},
    };
    EXPECT_EQ(clock.at, want);
    EXPECT_EQ(a.v, 1);
    EXPECT_EQ(c.v, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, LaterStepsReadTheirStartWhenTheyBegin) {
    Value scale{1};
    bool done = false;
    Tweens::Sequence(Tweens::To(scale.Get(), scale.Set(), 1.2f, 0.125f), Tweens::To(scale.Get(), scale.Set(), 1.f, 0.25f))
        .OnComplete([&] { done = true; });
    Advance(0.125f);
    EXPECT_FLOAT_EQ(scale.v, 1.2f);
    Advance(0.125f);
    // Halfway from 1.2 to 1. Had the second step read its start when it was built, it would run
    // from 1 to 1 and show no motion.
    EXPECT_FLOAT_EQ(scale.v, 1.1f);
    Advance(0.125f);
    EXPECT_EQ(scale.v, 1);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, SequenceLoopsRestartAndYoyo) {
    for (LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
        Tweens::Clear();
        Value x;
        int calls = 0;
        Sequence s = Tweens::Sequence(Tweens::To(x.Get(), x.Set(), 10.f, 0.5f), Tweens::To(x.Get(), x.Set(), 20.f, 0.5f));
        s.AppendCallback([&] { ++calls; }).SetLoops(2, type);
        Advance(0.75f);
        EXPECT_FLOAT_EQ(x.v, 15);
        Advance(0.5f);  // 0.25 s into the second loop
        // Restart plays the first step again and is halfway to 10. Yoyo runs backwards from 20, so
        // 0.25 s in it is at the 0.75 s point, 15.
        EXPECT_FLOAT_EQ(x.v, type == LoopType::Restart ? 5 : 15);
        Advance(0.75f);
        EXPECT_FLOAT_EQ(x.v, type == LoopType::Restart ? 20 : 0);
        // The callback sits at the end of the pass. The backward pass of the yoyo does not fire it
        // again.
        EXPECT_EQ(calls, type == LoopType::Restart ? 2 : 1);
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(TweenTest, NestedSequencesAndTogether) {
    Value x, y;
    Sequence inner = Tweens::Sequence(Tweens::To(x.Get(), x.Set(), 1.f, 0.25f), Tweens::To(x.Get(), x.Set(), 2.f, 0.25f));
    Sequence outer = Tweens::Sequence();
    outer.Append(Tweens::Together(inner, Tweens::To(y.Get(), y.Set(), 4.f, 1.f))).Append(Tweens::To(x.Get(), x.Set(), 0.f, 0.5f));
    // The group lasts as long as its longer member, 1 s, and the final step adds 0.5 s.
    EXPECT_FLOAT_EQ(outer.Duration(), 1.5f);
    Advance(0.375f);
    EXPECT_FLOAT_EQ(x.v, 1.5f);
    EXPECT_FLOAT_EQ(y.v, 1.5f);
    Advance(0.875f);
    // The last step began at 1 s from x = 2 and is halfway to 0.
    EXPECT_FLOAT_EQ(x.v, 1);
    EXPECT_EQ(y.v, 4);
    Advance(0.25f);
    EXPECT_EQ(x.v, 0);
}

TEST_F(TweenTest, KillingASequenceStopsItsChildren) {
    int panel = 0;
    Value x;
    bool childDone = false;
    Sequence s = Tweens::Sequence(Tweens::To(x.Get(), x.Set(), 1.f, 0.5f), Tweens::To(x.Get(), x.Set(), 5.f, 0.5f).OnComplete([&] { childDone = true; }));
    // The target is just an address used as a key; the int itself is never read.
    s.SetTarget(&panel);
    Advance(0.25f);
    EXPECT_TRUE(Tweens::IsTweening(&panel));
    Tweens::KillTweensOf(&panel);
    Advance(1);
    EXPECT_FLOAT_EQ(x.v, 0.5f);
    EXPECT_FALSE(childDone);

    Sequence t = Tweens::Sequence(Tweens::To(x.Get(), x.Set(), 1.f, 0.5f), Tweens::To(x.Get(), x.Set(), 5.f, 0.5f).OnComplete([&] { childDone = true; }));
    t.SetTarget(&panel);
    Advance(0.25f);
    // Completing covers the child that has not started yet: x jumps to 5 and that child's
    // OnComplete runs.
    Tweens::KillTweensOf(&panel, true);
    EXPECT_EQ(x.v, 5);
    EXPECT_TRUE(childDone);
}

TEST_F(TweenTest, ARunningTweenCannotJoinASequence) {
    LogCapture log;
    // Echo is off just around the expected message; the capture still receives it.
    Log::SetEcho(false);
    Value x, y;
    Tween running = Tweens::To(x.Get(), x.Set(), 1.f, 1.f);
    Advance(0.25f);
    Sequence s = Tweens::Sequence();
    s.Append(running).Append(Tweens::To(y.Get(), y.Set(), 1.f, 0.5f));
    Log::SetEcho(true);
    EXPECT_TRUE(log.Contains("can't be added"));
    // The refused tween adds no time, so only y's 0.5 s counts.
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    Advance(0.75f);
    EXPECT_EQ(x.v, 1);  // still stepped by the manager
    EXPECT_EQ(y.v, 1);
}
