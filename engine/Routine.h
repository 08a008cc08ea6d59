// Routines: C++20 coroutines owned by a component and stepped once per frame after the updates.
//
//   eng::Routine Blink(Node* n) {
//       co_await eng::WaitForSeconds{1.f};
//       n->SetActive(false);
//   }
//   StartRoutine(Blink(node));   // the first step runs inside this call
//
// A routine ends silently when its owner is destroyed or its node is deactivated.
#pragma once
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

namespace eng {

struct WaitForSeconds { float seconds; };          // scaled game time
struct WaitForSecondsRealtime { float seconds; };  // unscaled time
struct WaitFrames { int frames; };                 // 0 continues at once
struct NextFrame {};
struct WaitForEndOfFrame {};
// Resumes once `condition` holds; with giveUpAfter > 0 (unscaled seconds) it also resumes then.
// Await it as a named value (`eng::WaitUntil until{...}; co_await until;`): GCC 12 destroys a
// lambda captured in a temporary of a co_await expression twice.
struct WaitUntil {
    std::function<bool()> condition;
    float giveUpAfter = 0.f;
};

class Routine;

namespace detail {
struct RoutinePromise;
using RoutineCo = std::coroutine_handle<RoutinePromise>;

struct WaitState {
    enum Kind { None, Scaled, Unscaled, Frames, Until, EndOfFrame, Child } kind = None;
    double until = 0;  // time for Scaled/Unscaled, give-up time for Until (0: never)
    int frames = 0;
    long long startFrame = 0;  // waits never end in the frame they began (end of frame aside)
    std::function<bool()> condition;
    RoutineCo child;
};

struct RoutinePromise {
    WaitState wait;
    bool failed = false;

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct Awaiter {
        RoutinePromise* p;
        bool ready;
        bool await_ready() const noexcept { return ready; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };
    Awaiter await_transform(WaitForSeconds w);
    Awaiter await_transform(WaitForSecondsRealtime w);
    Awaiter await_transform(WaitFrames w);
    Awaiter await_transform(NextFrame);
    Awaiter await_transform(WaitForEndOfFrame);
    Awaiter await_transform(const WaitUntil& w);
    Awaiter await_transform(Routine&& child);
};
}  // namespace detail

// A routine body. Move-only; owns its coroutine frame until handed to a component.
class Routine {
public:
    using promise_type = detail::RoutinePromise;
    Routine() = default;
    explicit Routine(detail::RoutineCo h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    detail::RoutineCo Release() { return std::exchange(h_, {}); }

private:
    void Reset();
    detail::RoutineCo h_;
};

// Identifies a running routine of a component, for StopRoutine.
struct RoutineHandle {
    int id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
// Steps a routine (and any child it waits on). Returns true when it has finished.
// `endOfFrame` is true in the end-of-frame pass, where only WaitForEndOfFrame waits resume.
bool StepRoutine(RoutineCo h, bool endOfFrame);
// Runs the first step (used when a routine starts). Returns true when it already finished.
bool StartRoutineBody(RoutineCo h);
void DestroyRoutine(RoutineCo h);
}  // namespace detail

}  // namespace eng
