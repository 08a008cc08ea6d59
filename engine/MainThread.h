// Work handed back to the main thread: worker threads post completions, the engine runs them once
// per frame (next frame after they were posted), so game code never sees another thread.
#pragma once
#include <functional>

namespace eng::MainThread {

// Thread-safe. The function runs on the main thread during the next Drain().
void Post(std::function<void()> fn);
// Runs what was posted before this call; called by the engine at the start of each frame.
void Drain();
// Number of posted functions not yet run.
int Pending();

// Runs `work` on a worker thread, then `done` on the main thread in the frame after it finished.
// An exception thrown by `work` (or by a posted function) is logged and goes no further; `done`
// still runs, so the caller's completion path always sees the end of the task.
void RunTask(std::function<void()> work, std::function<void()> done = {});
// Blocks until every task started by RunTask has finished its work (tests, quit).
void WaitForTasks();

}  // namespace eng::MainThread
