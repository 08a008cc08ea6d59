/*
 * Checks how work gets back to the main thread. Any thread may post a closure, but it runs only
 * when the main thread drains the queue. A task runs its work on another thread and then queues
 * its completion the same way. The queue and the running tasks are global, so the fixture empties
 * both around each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/MainThread.h"

namespace MT = eng::MainThread;

namespace {
struct MainThreadTest : ::testing::Test {
    void SetUp() override {
        // Waiting comes first, because a task that finishes queues its completion; draining first
        // could leave that one behind. Closures that capture a test's locals by reference must
        // have run before the test ends, as TearDown comes after those locals are gone.
        MT::WaitForTasks();
        MT::Drain();
    }
    void TearDown() override {
        MT::WaitForTasks();
        MT::Drain();
    }
};
}  // namespace

TEST_F(MainThreadTest, PostedWorkRunsInDrainInOrder) {
    std::vector<int> order;
    MT::Post([&] { order.push_back(1); });
    MT::Post([&] {
        order.push_back(2);
        // Drain runs only what was queued when it began, so work that keeps posting itself cannot
        // hold up a frame.
        MT::Post([&] { order.push_back(4); });  // posted while draining: next frame
    });
    MT::Post([&] { order.push_back(3); });
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(MT::Pending(), 3);
    MT::Drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(MT::Pending(), 1);
    MT::Drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(MainThreadTest, PostingFromManyThreadsLosesNothing) {
    // Needs no lock or atomic, since the increments happen inside Drain and not on the posting
    // threads.
    int count = 0;  // touched only on the main thread
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) MT::Post([&] { ++count; });
        });
    // All posts are in the queue once the threads have ended, so a single Drain has to account for
    // all 4000.
    for (auto& t : threads) t.join();
    MT::Drain();
    EXPECT_EQ(count, 8 * 500);
}

TEST_F(MainThreadTest, TaskCompletionRunsOnTheMainThreadAfterTheWork) {
    const auto mainId = std::this_thread::get_id();
    std::atomic<bool> workDone{false};
    std::thread::id workId;
    bool doneRan = false, sawWork = false, onMain = false;
    MT::RunTask(
        [&] {
            workId = std::this_thread::get_id();
            workDone = true;
        },
        [&] {
            doneRan = true;
            sawWork = workDone;
            onMain = std::this_thread::get_id() == mainId;
        });
    // Returns when the work is over and its completion is queued but not yet run. This also makes
    // it sound to read workId here, though it is a plain variable written by the other thread.
    MT::WaitForTasks();
    EXPECT_TRUE(workDone);
    EXPECT_NE(workId, mainId);
    EXPECT_FALSE(doneRan) << "completion must wait for the frame's Drain";
    MT::Drain();
    EXPECT_TRUE(doneRan);
    EXPECT_TRUE(sawWork);
    EXPECT_TRUE(onMain);
}

TEST_F(MainThreadTest, AThrowingTaskIsLoggedAndStillCompletes) {
    eng::LogCapture cap;
    bool done = false;
    MT::RunTask([] { throw std::runtime_error("download exploded"); }, [&] { done = true; });
    MT::WaitForTasks();
    // An exception is caught in both places: the one in the task still lets its completion run,
    // and the one in a posted closure does not escape from Drain.
    MT::Post([] { throw std::runtime_error("handler exploded"); });
    MT::Drain();
    EXPECT_TRUE(done);
    EXPECT_TRUE(cap.Contains("download exploded"));
    EXPECT_TRUE(cap.Contains("handler exploded"));
}
