// One-shot delayed work bound to an owner component: Schedule runs a task after a delay in scaled
// game seconds (never inside the call), WaitFrame after a number of frames (0: inside the call).
// Both run as routines of the owner and end with it. Each owner's latest call is recorded so
// that StopSchedule can stop it; earlier calls keep running.
#pragma once
#include <cstddef>
#include <functional>

namespace eng {
class Component;
}

class Timer {
public:
    using Task = std::function<void()>;

    static void Schedule(eng::Component* _behaviour, float delay, Task task);
    static void WaitFrame(eng::Component* behaviour, int numFamreDelay, std::function<void()> action);
    static void StopSchedule(eng::Component* _behaviour);

    // Owners with a recorded call (destroyed owners are dropped).
    static size_t RecordedOwners();
};
