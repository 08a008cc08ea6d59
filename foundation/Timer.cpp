/*
 * Runs delayed work as coroutines on the owner component and remembers one routine handle per
 * owner. Schedule and WaitFrame start a routine and record its handle; StopSchedule looks the
 * handle up again. Entries of owners that no longer exist are cleared out whenever a call is
 * recorded or counted, which keeps the table from growing.
 */
#include "foundation/Timer.h"

#include <map>
#include <memory>

#include "engine/Node.h"

namespace {

// Keyed by the owner's weak lifetime token, never its address: a later component allocated at
// the same address is a different owner.
using Table = std::map<std::weak_ptr<const void>, eng::RoutineHandle, std::owner_less<std::weak_ptr<const void>>>;

Table& dic() {
    static Table table;
    return table;
}

void DropDeadOwners() { std::erase_if(dic(), [](const auto& entry) { return entry.first.expired(); }); }

bool Alive(eng::Component* owner) { return owner && !owner->destroyed() && owner->node() && !owner->node()->destroyed(); }

void Record(eng::Component* owner, eng::RoutineHandle handle) {
    DropDeadOwners();
    // Overwrites the owner's earlier handle, which is why just the latest call can be stopped.
    dic()[owner->lifetime()] = handle;
}

// The parameters are taken by value, so they live in the coroutine and outlast the caller's
// variables.
eng::Routine DelayedTask(float delay, Timer::Task task) {
    co_await eng::WaitForSeconds{delay};
    if (task) task();
}

eng::Routine FrameDelayedAction(int numFrameDelay, std::function<void()> action) {
    for (;;) {
        // A count of 2 waits at 2 and at 1, then acts at 0: two frames. A negative count acts at
        // once, like 0.
        int n = numFrameDelay--;
        if (n > 0) {
            co_await eng::NextFrame{};
        } else {
            if (action) action();
            co_return;
        }
    }
}

}  // namespace

void Timer::Schedule(eng::Component* _behaviour, float delay, Task task) {
    if (!Alive(_behaviour)) return;
    eng::RoutineHandle h = _behaviour->StartRoutine(DelayedTask(delay, std::move(task)));
    if (h) Record(_behaviour, h);
}

void Timer::WaitFrame(eng::Component* behaviour, int numFamreDelay, std::function<void()> action) {
    if (!Alive(behaviour)) return;
    // The owner may be destroyed by an action that runs inside this call.
    std::weak_ptr<const void> life = behaviour->lifetime();
    eng::RoutineHandle h = behaviour->StartRoutine(FrameDelayedAction(numFamreDelay, std::move(action)));
    // The expiry test must come first, since the behaviour pointer may no longer be valid to look
    // at. A failed test leaves nothing recorded.
    if (h && !life.expired() && Alive(behaviour)) Record(behaviour, h);
}

void Timer::StopSchedule(eng::Component* _behaviour) {
    if (!Alive(_behaviour)) return;
    auto it = dic().find(_behaviour->lifetime());
    if (it != dic().end() && it->second) _behaviour->StopRoutine(it->second);
}

size_t Timer::RecordedOwners() {
    DropDeadOwners();
    return dic().size();
}
