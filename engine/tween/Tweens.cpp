/*
 * Keeps the list of running tweens that owns their cores, steps it once per Update, and holds the
 * builders that fill it. A builder sets up a core and passes it to Add, which returns a weak
 * handle. Killing mostly just marks a core; Sweep later takes marked, nested and dead-target cores
 * out of the list. Callbacks may add or kill tweens while the list is being walked, so loops that
 * run them either index with care or walk a copy.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace eng::Tweens {
namespace {

std::vector<std::shared_ptr<TweenCore>> g_tweens;
uint32_t g_seedState = 0x5eed1234u;

// Nested and killed cores can remain in the list until the next Sweep, so walks that must pass
// over them ask this first.
bool Listed(const TweenCore& t) { return !t.nested && !t.killed; }

void Sweep() {
    std::erase_if(g_tweens, [](const std::shared_ptr<TweenCore>& t) { return !Listed(*t) || t->TargetDead(); });
}

// Shortest signed turn from a to b, in (-180, 180].
float DeltaAngle(float a, float b) {
    // fmod keeps the sign of the difference: 350 to 10 gives -340, which becomes +20. An exact
    // half turn comes out as +180 whichever way it was given.
    float d = std::fmod(b - a, 360.f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

std::function<Vec3()> Widen(std::function<Vec2()> get) {
    // An empty getter must stay empty: wrapped in a lambda it would test as set, then throw when
    // called.
    if (!get) return {};
    return [get = std::move(get)] { return Vec3(get()); };
}

std::function<void(Vec3)> Widen(std::function<void(Vec2)> set) {
    return [set = std::move(set)](Vec3 v) {
        if (set) set(v.xy());
    };
}

// Shared end of the punch and shake builders: the offsets are worked out in advance, and `smooth`
// is true for punches and false for shakes.
template <class T>
Tween AddTrack(std::function<T()> get, std::function<void(T)> set, std::vector<T> offsets, float duration,
               bool smooth) {
    auto c = std::make_shared<OffsetTrackCore<T>>();
    c->get = std::move(get);
    c->set = std::move(set);
    c->offsets = std::move(offsets);
    c->smooth = smooth;
    c->duration = duration;
    return Add(std::move(c));
}

}  // namespace

void Update(float scaledDt, float unscaledDt) {
    // Tweens made during this pass wait for the next frame.
    size_t n = g_tweens.size();
    // The size is tested again on each turn because a callback may call Clear or KillAll and
    // shrink the list.
    for (size_t i = 0; i < n && i < g_tweens.size(); ++i) {
        // Holds its own reference, as a callback may drop this tween from the list or make the
        // list reallocate.
        std::shared_ptr<TweenCore> t = g_tweens[i];
        if (!Listed(*t) || !t->playing) continue;
        if (t->TargetDead()) {
            t->killed = true;
            continue;
        }
        float dt = (t->unscaled ? unscaledDt : scaledDt) * t->timeScale;
        // Written as a negation so that NaN is skipped along with zero and negative steps. A time
        // scale of 0 therefore freezes a tween, and a negative one doesn't play it backwards.
        if (!(dt > 0)) continue;
        if (t->completed) continue;  // kept alive by SetAutoKill(false)
        t->Goto(t->position + dt);
        // Kills a tween that has just completed, unless auto-kill is off, so the Sweep below can
        // remove it in the same pass.
        t->FinishIfDone();
    }
    Sweep();
}

// The list holds the owning reference while the returned handle only watches, so dropping the
// handle doesn't stop the tween.
Tween Add(std::shared_ptr<TweenCore> core) {
    if (!core) return {};
    g_tweens.push_back(core);
    return Tween(std::move(core));
}

int KillTweensOf(const void* target, bool complete) {
    // Null is the default target id, so without this test a null argument would kill every tween
    // that has no target.
    if (!target) return 0;
    int killed = 0;
    // Completing may start new tweens; walk a copy.
    auto list = g_tweens;
    for (auto& t : list) {
        // Tweens inside a sequence are not matched; only the sequence's own target counts.
        if (!Listed(*t) || t->targetId != target) continue;
        if (t->TargetDead()) {
            t->killed = true;
            continue;
        }
        if (complete) t->ForceComplete();
        t->Kill();
        ++killed;
    }
    return killed;
}

bool IsTweening(const void* target) {
    if (!target) return false;
    return std::any_of(g_tweens.begin(), g_tweens.end(), [&](const std::shared_ptr<TweenCore>& t) {
        return Listed(*t) && t->targetId == target && t->Alive() && !t->completed;
    });
}

void KillAll(bool complete) {
    // Walks a copy, since OnComplete and OnKill may add tweens. Those added here are not in the
    // copy and survive.
    auto list = g_tweens;
    for (auto& t : list) {
        if (!Listed(*t)) continue;
        if (complete) t->ForceComplete();
        t->Kill();
    }
    Sweep();
}

// Sets each tween's own flag, so tweens added afterwards still play, and PlayAll also resumes
// those that were paused one by one.
void PauseAll() {
    for (auto& t : g_tweens) t->playing = false;
}

void PlayAll() {
    for (auto& t : g_tweens) t->playing = true;
}

int ActiveCount() {
    return int(std::count_if(g_tweens.begin(), g_tweens.end(),
                             [](const std::shared_ptr<TweenCore>& t) { return Listed(*t) && t->Alive(); }));
}

void Clear() {
    // Marks the cores before letting go of them, so one still held elsewhere, such as the tween
    // Update is stepping, reads as dead and stops.
    for (auto& t : g_tweens) t->killed = true;
    g_tweens.clear();
}

void SetShakeSeed(uint32_t seed) { g_seedState = seed; }

uint32_t NextShakeSeed() {
    // xorshift: cheap, and the same run gives the same shakes.
    uint32_t x = g_seedState ? g_seedState : 1u;
    // State 0 was replaced by 1 above because xorshift maps 0 to itself. From any other state it
    // never reaches 0, so the result can't be mistaken for the "no seed" value in ShakeOptions.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    g_seedState = x;
    return x;
}

Tween Rotate(std::function<float()> get, std::function<void(float)> set, float endDegrees, float duration,
             RotateMode mode) {
    auto c = std::make_shared<ValueTween<float>>();
    c->get = std::move(get);
    c->set = std::move(set);
    c->end = endDegrees;
    c->duration = duration;
    // The turn is worked out at capture, once the start angle is known. From 350 to 10 the end
    // becomes 370, so the setter may receive angles beyond 360.
    if (mode == RotateMode::Shortest)
        c->adjust = [](float& start, float& end) { end = start + DeltaAngle(start, end); };
    return Add(std::move(c));
}

Tween DelayedCall(float seconds, std::function<void()> fn, bool unscaled) {
    auto c = std::make_shared<IntervalCore>();
    // A negative delay counts as 0, and the call then comes in the first Update with time to pass,
    // not inside this function.
    c->duration = std::max(0.f, seconds);
    c->unscaled = unscaled;
    c->onComplete = std::move(fn);
    return Add(std::move(c));
}

Tween DelayedCall(const TweenTarget& owner, float seconds, std::function<void()> fn, bool unscaled) {
    Tween t = DelayedCall(seconds, std::move(fn), unscaled);
    // The target is set before any Update can step the tween, so `fn` never runs once a tracked
    // owner has gone.
    t.SetTarget(owner);
    return t;
}

eng::Sequence Sequence() {
    auto c = std::make_shared<SequenceCore>();
    // The sequence is running from here with duration 0. Fill it before the next Update, or it
    // completes empty and is auto-killed.
    Add(c);
    return eng::Sequence(std::move(c));
}

Tween Path(std::function<Vec3()> get, std::function<void(Vec3)> set, std::vector<Vec3> points, float duration) {
    auto c = std::make_shared<PathCore>();
    c->get = std::move(get);
    c->set = std::move(set);
    c->points = std::move(points);
    c->duration = duration;
    // Only a default: SetEase on the returned handle replaces it.
    c->ease = Ease::OutSine;
    return Add(std::move(c));
}

Tween Path(std::function<Vec2()> get, std::function<void(Vec2)> set, std::vector<Vec2> points, float duration) {
    return Path(Widen(std::move(get)), Widen(std::move(set)), std::vector<Vec3>(points.begin(), points.end()),
                duration);
}

Tween PathBySpeed(std::function<Vec3()> get, std::function<void(Vec3)> set, std::vector<Vec3> points,
                  float unitsPerSecond) {
    // A copy used for measuring alone; Path below still gets the points as they were passed.
    std::vector<Vec3> all = points;
    if (get) {
        Vec3 here = get();
        // Adds the current position unless the first point is already there, so the way to the
        // first point counts in the length. It is read now, so a move before the tween starts
        // doesn't change the duration.
        if (all.empty() || (all.front() - here).Length() > 1e-4f) all.insert(all.begin(), here);
    }
    float length = CatmullRomPath(std::move(all)).Length();
    float duration = 0;
    if (unitsPerSecond > 0) {
        // A curve 10 units long at 4 units per second lasts 2.5 seconds. In the other branch the
        // duration stays 0 and the first step goes straight to the end.
        duration = length / unitsPerSecond;
    } else {
        Log::Warning("Tween: path speed must be above 0; moving at once");
    }
    return Path(std::move(get), std::move(set), std::move(points), duration);
}

Tween Jump(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float power, int jumps,
           float duration) {
    auto c = std::make_shared<JumpCore>();
    c->get = std::move(get);
    c->set = std::move(set);
    c->end = end;
    c->power = power;
    c->jumps = jumps;
    c->duration = duration;
    return Add(std::move(c));
}

Tween Jump(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float power, int jumps,
           float duration) {
    // Runs as a 3D jump; the widened setter drops z again.
    return Jump(Widen(std::move(get)), Widen(std::move(set)), Vec3(end), power, jumps, duration);
}

Tween Punch(std::function<float()> get, std::function<void(float)> set, float punch, float duration, int vibrato,
            float elasticity) {
    // The offsets are built for this duration, so they are computed before the tween exists.
    return AddTrack<float>(std::move(get), std::move(set), PunchOffsets(punch, duration, vibrato, elasticity),
                           duration, true);
}

Tween Punch(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 punch, float duration, int vibrato,
            float elasticity) {
    return AddTrack<Vec2>(std::move(get), std::move(set), PunchOffsets(punch, duration, vibrato, elasticity),
                          duration, true);
}

Tween Punch(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 punch, float duration, int vibrato,
            float elasticity) {
    return AddTrack<Vec3>(std::move(get), std::move(set), PunchOffsets(punch, duration, vibrato, elasticity),
                          duration, true);
}

Tween Shake(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 strength, float duration,
            ShakeOptions options) {
    // A seed of 0 means "take the next one"; a given seed leaves the shared state alone, so it
    // doesn't alter later shakes.
    uint32_t seed = options.seed ? options.seed : NextShakeSeed();
    return AddTrack<Vec3>(std::move(get), std::move(set), ShakeOffsets(strength, duration, options, seed), duration,
                          false);
}

Tween Shake(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 strength, float duration,
            ShakeOptions options) {
    return Shake(Widen(std::move(get)), Widen(std::move(set)), Vec3(strength), duration, options);
}

Tween Shake(std::function<float()> get, std::function<void(float)> set, float strength, float duration,
            ShakeOptions options) {
    uint32_t seed = options.seed ? options.seed : NextShakeSeed();
    return AddTrack<float>(std::move(get), std::move(set), ShakeOffsets(strength, duration, options, seed), duration,
                           false);
}

}  // namespace eng::Tweens
