/*
 * Pins down how routines and timed callbacks run on components: when each kind of wait ends, and
 * what ends a routine early. A test puts a Host on a node, starts a routine on it, moves the
 * engine on with Frames or StepSeconds, then looks at flags, counters or a log the routine wrote.
 * A routine belongs to the component it was started on, so deactivating or destroying that node
 * drops it before the code after its wait is reached. Routines write to locals of the test, which
 * must outlive any step that could resume them.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Log.h"

using eng::Node;

namespace {
// Adds nothing to Component; it gives the tests an owner for routines and invokes.
struct Host : eng::Component {};

// Parameters are copied into the coroutine frame, so the pointer stays usable after the call
// returns, but the bool behind it must still exist when the wait ends.
eng::Routine WaitThenFlag(bool* flag, float seconds) {
    co_await eng::WaitForSeconds{seconds};
    *flag = true;
}
eng::Routine WaitRealThenFlag(bool* flag, float seconds) {
    co_await eng::WaitForSecondsRealtime{seconds};
    *flag = true;
}
}  // namespace

TEST_F(EngineTest, TimeScaleThreeEndsAThreeSecondWaitAfterOneRealSecond) {
    auto* h = Node::Create("h")->AddComponent<Host>();
    bool scaled = false, real = false;
    eng::Time::timeScale = 3.f;
    h->StartRoutine(WaitThenFlag(&scaled, 3.f));
    h->StartRoutine(WaitRealThenFlag(&real, 3.f));
    // 0.95 s at scale 3 makes 2.85 scaled seconds, just short of 3; the next 0.1 s brings it to
    // 3.15. The real-time wait has had only 1.05 s by then and ends within the following 2 s.
    engine().StepSeconds(0.95f);
    EXPECT_FALSE(scaled);
    engine().StepSeconds(0.1f);
    EXPECT_TRUE(scaled);
    EXPECT_FALSE(real);
    engine().StepSeconds(2.f);
    EXPECT_TRUE(real);
}

TEST_F(EngineTest, OwnerDeactivatedMidWaitDropsTheRoutine) {
    Node* n = Node::Create("h");
    auto* h = n->AddComponent<Host>();
    bool done = false;
    h->StartRoutine(WaitThenFlag(&done, 0.5f));
    Frames(5);
    n->SetActive(false);
    // The routine is removed at once and not paused: the count is 0 before another frame runs, and
    // activating the node again does not bring it back.
    EXPECT_EQ(h->RunningRoutines(), 0);
    n->SetActive(true);
    engine().StepSeconds(1.f);
    EXPECT_FALSE(done);
}

TEST_F(EngineTest, OwnerDestroyedMidWaitEndsSilently) {
    Node* n = Node::Create("h");
    bool done = false;
    n->AddComponent<Host>()->StartRoutine(WaitThenFlag(&done, 0.2f));
    n->Destroy();
    engine().StepSeconds(1.f);
    EXPECT_FALSE(done);
}

TEST_F(EngineTest, RoutineWaitKinds) {
    auto* h = Node::Create("h")->AddComponent<Host>();
    std::vector<std::string> log;
    bool gate = false;
    // Captures are read through the lambda object and are not copied into the coroutine frame, so
    // child and body must stay alive until their routines have ended.
    auto child = [&]() -> eng::Routine {
        log.push_back("child-start");
        co_await eng::WaitFrames{2};
        log.push_back("child-end");
    };
    auto body = [&]() -> eng::Routine {
        log.push_back("first");  // runs inside StartRoutine
        // A wait of zero frames does not hold the routine up: both entries are in the log when
        // StartRoutine returns.
        co_await eng::WaitFrames{0};
        log.push_back("zero-frames");
        co_await eng::NextFrame{};
        log.push_back("next");
        co_await child();
        log.push_back("after-child");
        eng::WaitUntil gateOpen{[&] { return gate; }};
        co_await gateOpen;
        log.push_back("gate");
        // The second value is a time limit. This condition never holds, so the wait gives up after
        // 0.5 s.
        eng::WaitUntil never{[] { return false; }, 0.5f};
        co_await never;
        log.push_back("gave-up");
        co_await eng::WaitForEndOfFrame{};
        log.push_back("eof");
    };
    h->StartRoutine(body());
    EXPECT_EQ(log, (std::vector<std::string>{"first", "zero-frames"}));
    // One frame ends NextFrame and runs into the child, which then waits two frames. The parent
    // goes on in the same frame in which the child ends.
    Frames(1);
    EXPECT_EQ(log.back(), "child-start");
    Frames(2);
    EXPECT_EQ(log.back(), "after-child");
    Frames(3);
    EXPECT_EQ(log.back(), "after-child");
    gate = true;
    Frames(1);
    EXPECT_EQ(log.back(), "gate");
    engine().StepSeconds(0.6f);
    EXPECT_EQ(log.back(), "eof");
    EXPECT_EQ(h->RunningRoutines(), 0);
}

TEST_F(EngineTest, WaitUntilKeepsWhatItsConditionOwns) {
    auto* h = Node::Create("h")->AddComponent<Host>();
    auto owned = std::make_shared<int>(1);
    bool open = false;
    // The pointer is held twice during the wait, by the parameter in the coroutine frame and by
    // the copy inside the condition. Both must be released when the routine ends, which leaves
    // only the test's own reference.
    auto body = [&](std::shared_ptr<int> p) -> eng::Routine {
        eng::WaitUntil ready{[p, &open] { return open && *p == 1; }};
        co_await ready;
    };
    h->StartRoutine(body(owned));
    Frames(2);
    EXPECT_GT(owned.use_count(), 1);
    open = true;
    Frames(2);
    EXPECT_EQ(h->RunningRoutines(), 0);
    EXPECT_EQ(owned.use_count(), 1) << "released once, not twice";
}

TEST_F(EngineTest, StopByHandleAndStopAll) {
    auto* h = Node::Create("h")->AddComponent<Host>();
    bool a = false, b = false, c = false;
    auto ha = h->StartRoutine(WaitThenFlag(&a, 0.1f));
    h->StartRoutine(WaitThenFlag(&b, 0.1f));
    // Stops just this routine; the one for b, started the same way on the same component, still
    // finishes.
    h->StopRoutine(ha);
    engine().StepSeconds(0.3f);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
    h->StartRoutine(WaitThenFlag(&c, 0.1f));
    h->StopAllRoutines();
    engine().StepSeconds(0.3f);
    EXPECT_FALSE(c);
}

TEST_F(EngineTest, RoutineMayStopItselfAndDestroyItsOwner) {
    Node* n = Node::Create("h");
    auto* h = n->AddComponent<Host>();
    int steps = 0;
    auto body = [&]() -> eng::Routine {
        ++steps;
        co_await eng::NextFrame{};
        ++steps;
        // Both calls come from inside the running routine, so its frame must not be freed under
        // it. h is still used after Destroy, so the component has to outlive that call too. The
        // routine runs on to its next co_await and is not resumed, which leaves steps at 2.
        n->Destroy();
        h->StopAllRoutines();
        co_await eng::NextFrame{};
        ++steps;
    };
    h->StartRoutine(body());
    Frames(5);
    EXPECT_EQ(steps, 2);
}

TEST_F(EngineTest, StartingOnAnInactiveObjectIsRefusedWithALogLine) {
    eng::LogCapture cap;
    Node* n = Node::Create("h");
    auto* h = n->AddComponent<Host>();
    n->SetActive(false);
    bool done = false;
    EXPECT_FALSE(h->StartRoutine(WaitThenFlag(&done, 0.f)));
    EXPECT_TRUE(cap.Contains("inactive"));
}

TEST_F(EngineTest, NamedInvokesRunAndCancel) {
    auto* h = Node::Create("h")->AddComponent<Host>();
    int once = 0, rep = 0;
    h->Invoke("Once", 0.5f, [&] { ++once; });
    // With a first delay of 0 and a period of 1 s, 2.5 s gives calls at about 0, 1 and 2 s, three
    // in all.
    h->InvokeRepeating("Tick", 0.f, 1.f, [&] { ++rep; });
    EXPECT_TRUE(h->IsInvoking("Once"));
    engine().StepSeconds(2.5f);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(rep, 3);
    EXPECT_FALSE(h->IsInvoking("Once"));
    h->CancelInvoke("Tick");
    engine().StepSeconds(2.f);
    EXPECT_EQ(rep, 3);
}
