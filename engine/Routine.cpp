/*
 * Turns each co_await in a routine into a WaitState in its promise, which StepRoutine later tests
 * to decide whether to resume the body. A routine awaiting another holds the child's handle in its
 * own wait, so stepping or destroying the outermost one reaches the whole chain. Frames stay
 * suspended at their end, so whoever holds the handle has to destroy them.
 */
#include "engine/Routine.h"

#include <exception>

#include "engine/Log.h"
#include "engine/Time.h"

namespace eng {
namespace detail {

Routine RoutinePromise::get_return_object() { return Routine(RoutineCo::from_promise(*this)); }

// Runs while the escaped exception is being handled, so the bare throw can sort it by type. The
// coroutine then reaches its final suspend: done() is true and a waiting parent carries on as
// after a normal end.
void RoutinePromise::unhandled_exception() {
    failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("[Routine] ") + e.what());
    } catch (...) {
        Log::Exception("[Routine] unknown exception");
    }
}

RoutinePromise::Awaiter RoutinePromise::await_transform(WaitForSeconds w) {
    wait = {};
    wait.kind = WaitState::Scaled;
    wait.startFrame = Time::frameCount;
    wait.until = Time::time + w.seconds;
    return {this, false};
}
RoutinePromise::Awaiter RoutinePromise::await_transform(WaitForSecondsRealtime w) {
    wait = {};
    wait.kind = WaitState::Unscaled;
    wait.startFrame = Time::frameCount;
    wait.until = Time::unscaledTime + w.seconds;
    return {this, false};
}
RoutinePromise::Awaiter RoutinePromise::await_transform(WaitFrames w) {
    wait = {};
    // The kind stays None and the body continues without suspending.
    if (w.frames <= 0) return {this, true};
    wait.kind = WaitState::Frames;
    wait.frames = w.frames;
    wait.startFrame = Time::frameCount;
    return {this, false};
}
RoutinePromise::Awaiter RoutinePromise::await_transform(NextFrame) { return await_transform(WaitFrames{1}); }
RoutinePromise::Awaiter RoutinePromise::await_transform(WaitForEndOfFrame) {
    wait = {};
    // No start frame is recorded, so the wait can end in the same frame's end-of-frame pass.
    wait.kind = WaitState::EndOfFrame;
    return {this, false};
}
RoutinePromise::Awaiter RoutinePromise::await_transform(const WaitUntil& w) {
    wait = {};
    if (w.condition && w.condition()) return {this, true};
    wait.kind = WaitState::Until;
    wait.startFrame = Time::frameCount;
    wait.condition = w.condition;
    // With unscaled time at 12 and giveUpAfter 3, the wait gives up at 15.
    wait.until = w.giveUpAfter > 0 ? Time::unscaledTime + w.giveUpAfter : 0;
    return {this, false};
}
RoutinePromise::Awaiter RoutinePromise::await_transform(Routine&& child) {
    wait = {};
    // Release takes the frame from the Routine, whose destructor would otherwise free it while the
    // parent still waits on it.
    RoutineCo h = child.Release();
    if (!h || StartRoutineBody(h)) {
        if (h) h.destroy();
        return {this, true};
    }
    wait.kind = WaitState::Child;
    wait.startFrame = Time::frameCount;
    wait.child = h;
    return {this, false};
}

// RoutineCo is a plain handle that frees nothing by itself, so the child goes first; destroying
// just the parent would leak it.
void DestroyRoutine(RoutineCo h) {
    if (!h) return;
    if (h.promise().wait.child) DestroyRoutine(h.promise().wait.child);
    h.destroy();
}

bool StartRoutineBody(RoutineCo h) {
    h.resume();
    return h.done();
}

bool StepRoutine(RoutineCo h, bool endOfFrame) {
    if (h.done()) return true;
    auto& w = h.promise().wait;
    bool resume = false;
    if (endOfFrame) {
        // Passes down the chain, so a nested WaitForEndOfFrame is reached; a child that finishes
        // here resumes its parent in the same pass.
        if (w.kind == WaitState::Child) {
            if (StepRoutine(w.child, true)) {
                w.child.destroy();
                w.child = {};
                resume = true;
            }
        } else {
            resume = w.kind == WaitState::EndOfFrame;
        }
    } else if (w.startFrame == Time::frameCount && w.kind != WaitState::None) {
        resume = false;
    } else {
        switch (w.kind) {
            case WaitState::None: resume = true; break;
            case WaitState::Scaled: resume = Time::time >= w.until; break;
            case WaitState::Unscaled: resume = Time::unscaledTime >= w.until; break;
            // WaitFrames{2} begun in frame 10 resumes in frame 12.
            case WaitState::Frames: resume = Time::frameCount - w.startFrame >= w.frames; break;
            case WaitState::Until:
                resume = (w.condition && w.condition()) || (w.until > 0 && Time::unscaledTime >= w.until);
                break;
            case WaitState::EndOfFrame: resume = false; break;
            case WaitState::Child:
                if (StepRoutine(w.child, false)) {
                    // The handle is cleared along with the frame, so DestroyRoutine cannot free
                    // the child a second time.
                    w.child.destroy();
                    w.child = {};
                    resume = true;
                }
                break;
        }
    }
    if (!resume) return false;
    // Must come before resume(): the body writes its next wait into this same state, and clearing
    // afterwards would erase it.
    w = {};
    h.resume();
    return h.done();
}

}  // namespace detail

void Routine::Reset() {
    if (h_) detail::DestroyRoutine(h_);
    h_ = {};
}

}  // namespace eng
