// The tween manager and its builders. The engine calls Tweens::Update once per frame, after late
// update; every builder returns a handle to a tween that is already playing.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Effects.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueTween.h"

namespace eng {

enum class RotateMode {
    KeepTurns,  // 0 -> 720 spins twice
    Shortest,   // 350 -> 10 turns +20
};

namespace Tweens {

void Update(float scaledDt, float unscaledDt);

// Hands a body to the manager; the builders below end here.
Tween Add(std::shared_ptr<TweenCore> core);

// Kills the tweens whose target is `target` (with `complete`: they jump to their end values and
// fire OnComplete first). Returns how many were killed.
int KillTweensOf(const void* target, bool complete = false);
bool IsTweening(const void* target);
void KillAll(bool complete = false);
void PauseAll();
void PlayAll();
int ActiveCount();
// Drops every tween without calling anything (scene teardown, tests).
void Clear();
// Seeds of shakes built without their own seed come from here.
void SetShakeSeed(uint32_t seed);
uint32_t NextShakeSeed();

// Value from its current value (read when the delay has passed) to `end`.
template <class T, class Get, class Set>
Tween To(Get get, Set set, T end, float duration) {
    auto c = std::make_shared<ValueTween<T>>();
    c->get = std::move(get);
    c->set = std::move(set);
    c->end = end;
    c->duration = duration;
    return Add(std::move(c));
}

// Value from the current value by `offset`.
template <class T, class Get, class Set>
Tween By(Get get, Set set, T offset, float duration) {
    auto c = std::make_shared<ValueTween<T>>();
    c->get = std::move(get);
    c->set = std::move(set);
    c->end = offset;
    c->relative = true;
    c->duration = duration;
    return Add(std::move(c));
}

// Value from `start` to `end`; nothing is read.
template <class T, class Set>
Tween FromTo(Set set, T start, T end, float duration) {
    auto c = std::make_shared<ValueTween<T>>();
    c->set = std::move(set);
    c->start = start;
    c->startGiven = true;
    c->end = end;
    c->duration = duration;
    return Add(std::move(c));
}

// An angle in degrees.
Tween Rotate(std::function<float()> get, std::function<void(float)> set, float endDegrees, float duration,
             RotateMode mode = RotateMode::KeepTurns);

// Calls `fn` after `seconds` of scaled (or unscaled) time. When `fn` touches an object that can
// die first, pass its owner: the call is dropped with it.
Tween DelayedCall(float seconds, std::function<void()> fn, bool unscaled = false);
Tween DelayedCall(const TweenTarget& owner, float seconds, std::function<void()> fn, bool unscaled = false);

eng::Sequence Sequence();
// Sequence(a, b, c): one after the other.
template <class... T>
eng::Sequence Sequence(const Tween& first, const T&... rest) {
    eng::Sequence s = Sequence();
    s.Append(first);
    (s.Append(rest), ...);
    return s;
}
// Together(a, b, c): all at once.
template <class... T>
eng::Sequence Together(const Tween& first, const T&... rest) {
    eng::Sequence s = Sequence();
    s.Append(first);
    (s.Join(rest), ...);
    return s;
}

// Along the Catmull-Rom curve through `points`, sine-out unless told otherwise.
Tween Path(std::function<Vec3()> get, std::function<void(Vec3)> set, std::vector<Vec3> points, float duration);
Tween Path(std::function<Vec2()> get, std::function<void(Vec2)> set, std::vector<Vec2> points, float duration);
// As Path, lasting the curve's length divided by `unitsPerSecond`.
Tween PathBySpeed(std::function<Vec3()> get, std::function<void(Vec3)> set, std::vector<Vec3> points,
                  float unitsPerSecond);

// Hops to `end`: `jumps` arcs rising `power` above the straight line.
Tween Jump(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float power, int jumps,
           float duration);
Tween Jump(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float power, int jumps,
           float duration);

// Out towards `punch` and back, swinging `vibrato` times a second; elasticity 0..1 is how far
// each swing goes past the start. Ends on the start value.
Tween Punch(std::function<float()> get, std::function<void(float)> set, float punch, float duration,
            int vibrato = 10, float elasticity = 1);
Tween Punch(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 punch, float duration,
            int vibrato = 10, float elasticity = 1);
Tween Punch(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 punch, float duration,
            int vibrato = 10, float elasticity = 1);

// Random jolts around the start value (a position, or an angle for the float form).
Tween Shake(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 strength, float duration,
            ShakeOptions options = {});
Tween Shake(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 strength, float duration,
            ShakeOptions options = {});
Tween Shake(std::function<float()> get, std::function<void(float)> set, float strength, float duration,
            ShakeOptions options = {});

}  // namespace Tweens
}  // namespace eng
