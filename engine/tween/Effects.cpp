/*
 * Works out positions for path and jump tweens, and key offsets for punches and shakes. Capture
 * reads the start through the getter and Apply turns eased progress into a position for the
 * setter, so Capture has to run first. The offset functions keep no state and return lists that
 * begin and end at zero, the form OffsetTrackCore plays.
 */
#include "engine/tween/Effects.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace eng {

// Works on a copy of points, so capturing again from another place does not pile up lead-in
// points.
void PathCore::Capture() {
    std::vector<Vec3> pts = points;
    if (get) {
        Vec3 here = get();
        if (pts.empty() || (pts.front() - here).Length() > 1e-4f) pts.insert(pts.begin(), here);
    }
    path_ = CatmullRomPath(std::move(pts));
}

void PathCore::Apply(float eased, int loop) {
    if (!set || path_.Points().empty()) return;
    // Eases such as OutBack pass 1 on the way; the clamp holds the position at the curve's end
    // meanwhile.
    Vec3 p = path_.At(std::clamp(eased, 0.f, 1.f));
    if (loopType == LoopType::Incremental && loop > 0)
        p = p + (path_.Points().back() - path_.Points().front()) * float(loop);
    set(p);
}

void JumpCore::Capture() {
    if (get) start_ = get();
}

void JumpCore::Apply(float eased, int loop) {
    if (!set) return;
    Vec3 from = start_, to = end;
    if (loopType == LoopType::Incremental && loop > 0) {
        from = start_ + (end - start_) * float(loop);
        to = from + (end - start_);
    }
    Vec3 p = tweenmath::Lerp(from, to, eased);
    float hops = eased * float(std::max(1, jumps));
    float f = hops - std::floor(hops);
    // With 2 jumps, eased .25 gives hops .5 and f .5, where 4 * f * (1 - f) is 1 and the lift is
    // the full power. Both ends stay exactly on the base line.
    if (eased > 0 && eased < 1) p.y += power * 4 * f * (1 - f);
    set(p);
}

namespace {

int Swings(float duration, int vibrato) { return std::max(1, int(std::lround(duration * float(vibrato)))); }

// Makes n + 2 keys. For n = 5 and elasticity 1 the factors on punch are 0, 1, -.8, .6, -.4, .2, 0.
template <class T>
std::vector<T> Punch(T punch, float duration, int vibrato, float elasticity) {
    // Out to the punch, back past the start by `elasticity`, shrinking every swing, then home.
    int n = Swings(duration, vibrato);
    elasticity = std::clamp(elasticity, 0.f, 1.f);
    std::vector<T> keys{T{}};
    for (int k = 1; k <= n; ++k) {
        float amp = 1 - float(k - 1) / float(n);
        float side = (k & 1) ? 1.f : -elasticity;
        keys.push_back(tweenmath::Mul(punch, amp * side));
    }
    keys.push_back(T{});
    return keys;
}

}  // namespace

std::vector<float> PunchOffsets(float punch, float duration, int vibrato, float elasticity) {
    return Punch(punch, duration, vibrato, elasticity);
}
std::vector<Vec2> PunchOffsets(Vec2 punch, float duration, int vibrato, float elasticity) {
    return Punch(punch, duration, vibrato, elasticity);
}
std::vector<Vec3> PunchOffsets(Vec3 punch, float duration, int vibrato, float elasticity) {
    return Punch(punch, duration, vibrato, elasticity);
}

std::vector<Vec3> ShakeOffsets(Vec3 strength, float duration, const ShakeOptions& opt, uint32_t seed) {
    // Each shake heads roughly back the way the last one came, strayed by up to `randomness`.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    float randomness = std::clamp(opt.randomness, 0.f, 180.f);
    int n = std::max(2, Swings(duration, opt.vibrato));
    float angle = unit(rng) * 360.f;
    std::vector<Vec3> keys{Vec3{}};
    for (int k = 0; k < n; ++k) {
        float f = opt.fadeOut ? 1 - float(k) / float(n) : 1.f;
        float r = angle * kDeg2Rad;
        // A flat shake draws no number for z, so giving z a strength changes the directions the
        // same seed produces.
        float z = strength.z == 0 ? 0 : strength.z * (unit(rng) * 2 - 1);
        keys.push_back(Vec3{std::cos(r) * strength.x, std::sin(r) * strength.y, z} * f);
        angle += 180.f + (unit(rng) * 2 - 1) * randomness;
    }
    keys.push_back(Vec3{});
    return keys;
}

std::vector<float> ShakeOffsets(float strength, float duration, const ShakeOptions& opt, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    float spread = std::clamp(opt.randomness, 0.f, 180.f) / 180.f;
    int n = std::max(2, Swings(duration, opt.vibrato));
    float side = unit(rng) < .5f ? 1.f : -1.f;
    std::vector<float> keys{0.f};
    for (int k = 0; k < n; ++k) {
        float f = opt.fadeOut ? 1 - float(k) / float(n) : 1.f;
        // At the default randomness of 90, spread is .5 and a swing keeps between .75 and 1 of its
        // faded strength.
        keys.push_back(strength * f * side * (1 - spread * .5f * unit(rng)));
        side = -side;
    }
    keys.push_back(0.f);
    return keys;
}

}  // namespace eng
