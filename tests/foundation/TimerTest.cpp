/*
 * Checks Timer, which runs an action for an owner component after a delay or a number of frames,
 * and the Singleton base. Each test starts from a reset engine and moves time by stepping it by
 * hand, so the moment an action runs is exact. Timer also keeps a record of owners, counted by
 * RecordedOwners; several tests check that an entry goes away with its owner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "foundation/Singleton.h"
#include "foundation/Timer.h"

namespace {
struct Owner : eng::Component {};

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        eng::Engine::Reset();
    }
    void TearDown() override {
        eng::Engine::Reset();
        eng::Log::SetEcho(true);
    }
    Owner* NewOwner(const char* name = "owner") { return eng::Node::Create(name)->AddComponent<Owner>(); }
    void Frames(int n) { eng::Engine::Instance().StepFrames(n); }
    void Seconds(float s) { eng::Engine::Instance().StepSeconds(s); }
};
}  // namespace

TEST_F(TimerTest, ZeroDelayRunsOnALaterFrameNeverInsideTheCall) {
    Owner* o = NewOwner();
    int runs = 0;
    Timer::Schedule(o, 0.f, [&] { ++runs; });
    EXPECT_EQ(runs, 0);
    Frames(1);
    EXPECT_EQ(runs, 1);
    Frames(3);
    EXPECT_EQ(runs, 1);
}

TEST_F(TimerTest, DelayCountsScaledGameTime) {
    Owner* o = NewOwner();
    bool done = false;
    // At triple speed 1.5 s of game time takes 0.5 s of stepped time: after 0.45 s the game clock
    // has moved 1.35 s, after 0.55 s it has moved 1.65 s.
    eng::Time::timeScale = 3.f;
    Timer::Schedule(o, 1.5f, [&] { done = true; });
    Seconds(0.45f);
    EXPECT_FALSE(done);
    Seconds(0.1f);
    EXPECT_TRUE(done);
}

TEST_F(TimerTest, WaitFrameZeroRunsInsideTheCallOneOnTheNextFrame) {
    Owner* o = NewOwner();
    std::vector<std::string> log;
    Timer::WaitFrame(o, 0, [&] { log.push_back("zero"); });
    EXPECT_EQ(log, std::vector<std::string>{"zero"});
    Timer::WaitFrame(o, 1, [&] { log.push_back("one"); });
    Timer::WaitFrame(o, 3, [&] { log.push_back("three"); });
    EXPECT_EQ(log.size(), 1u);
    Frames(1);
    EXPECT_EQ(log.back(), "one");
    // Nothing is due on the second frame: "three" counts frames from its own call and comes on the
    // third.
    Frames(1);
    EXPECT_EQ(log.size(), 2u);
    Frames(1);
    EXPECT_EQ(log.back(), "three");
}

TEST_F(TimerTest, StopScheduleStopsOnlyTheLatestCall) {
    Owner* o = NewOwner();
    bool first = false, second = false, third = false;
    Timer::Schedule(o, 0.5f, [&] { first = true; });
    Timer::Schedule(o, 0.5f, [&] { second = true; });
    Timer::StopSchedule(o);
    Timer::StopSchedule(o);  // nothing new to stop
    Seconds(1.f);
    // The repeated stop did not reach back to this earlier call, which was still pending.
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    // A stop does not hold back later calls on the same owner.
    Timer::Schedule(o, 0.2f, [&] { third = true; });
    Seconds(0.5f);
    EXPECT_TRUE(third);
}

TEST_F(TimerTest, DestroyedOrDeactivatedOwnerDropsItsTasks) {
    Owner* doomed = NewOwner("doomed");
    Owner* sleepy = NewOwner("sleepy");
    bool a = false, b = false, c = false;
    Timer::Schedule(doomed, 0.3f, [&] { a = true; });
    Timer::WaitFrame(doomed, 2, [&] { b = true; });
    Timer::Schedule(sleepy, 0.3f, [&] { c = true; });
    doomed->node()->Destroy();
    sleepy->node()->SetActive(false);
    Seconds(1.f);
    // Switching the node back on must not revive the task dropped while it was inactive; the
    // second wait would show it.
    sleepy->node()->SetActive(true);
    Seconds(1.f);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_FALSE(c);
}

TEST_F(TimerTest, SchedulingOnADestroyedOwnerDoesNothing) {
    Owner* o = NewOwner();
    Timer::Schedule(o, 0.1f, [] {});
    size_t before = Timer::RecordedOwners();
    o->node()->Destroy();  // marked; swept at the end of the frame
    bool ran = false;
    Timer::Schedule(o, 0.f, [&] { ran = true; });
    // Zero frames would normally run the action inside the call, so the owner's destroyed mark has
    // to be checked before that.
    Timer::WaitFrame(o, 0, [&] { ran = true; });
    Timer::Schedule(nullptr, 0.f, [&] { ran = true; });
    EXPECT_EQ(Timer::RecordedOwners(), before);
    Frames(2);
    EXPECT_FALSE(ran);
}

TEST_F(TimerTest, EntriesOfDestroyedOwnersAreDropped) {
    // The record is shared by all owners and may not be empty here, so counts are compared with
    // this base.
    size_t base = Timer::RecordedOwners();
    std::vector<Owner*> owners;
    for (int i = 0; i < 5; ++i) {
        owners.push_back(NewOwner());
        Timer::Schedule(owners.back(), 10.f, [] {});
    }
    EXPECT_EQ(Timer::RecordedOwners(), base + 5);
    for (Owner* o : owners) o->node()->Destroy();
    Frames(1);
    EXPECT_EQ(Timer::RecordedOwners(), base);

    // A fresh owner (possibly at a reused address) has no recorded call to stop.
    Owner* fresh = NewOwner();
    bool ran = false;
    Timer::WaitFrame(fresh, 1, [&] { ran = true; });
    Owner* other = NewOwner();
    // other has scheduled nothing, so stopping it must leave the pending call of fresh alone.
    Timer::StopSchedule(other);
    Frames(1);
    EXPECT_TRUE(ran);
}

TEST_F(TimerTest, AnActionThatDestroysItsOwnerInsideTheCallLeavesNoEntry) {
    size_t base = Timer::RecordedOwners();
    Owner* o = NewOwner();
    // The owner is already marked destroyed when the action returns, so no entry may be left for
    // it afterwards.
    Timer::WaitFrame(o, 0, [o] { o->node()->Destroy(); });
    EXPECT_EQ(Timer::RecordedOwners(), base);
    Frames(1);
}

namespace {
struct Keeper : Singleton<Keeper> {
    int inits = 0;
    void OnInit() override { ++inits; }
};
}  // namespace

TEST_F(TimerTest, SingletonKeepsTheFirstInstance) {
    // Clears the instance, so that one left from before cannot count as the first.
    Keeper::Instance(nullptr);
    Keeper* first = eng::Node::Create("first")->AddComponent<Keeper>();
    eng::Node* second = eng::Node::Create("second");
    Keeper* late = second->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_EQ(first->inits, 1);
    EXPECT_EQ(late->inits, 0);
    // The latecomer loses its whole node, not just the component, and its OnInit is not run.
    EXPECT_TRUE(second->destroyed());
    EXPECT_TRUE(first->node()->persistent());
    Frames(1);
    EXPECT_EQ(Keeper::Instance(), first);

    // Once the kept one is gone, the next one takes its place.
    first->node()->Destroy();
    Frames(1);
    Keeper* next = eng::Node::Create("next")->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), next);
}
