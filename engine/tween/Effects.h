// Bodies of the tweens that are not a plain start-to-end blend: paths, punches and shakes.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/tween/Path.h"
#include "engine/tween/ValueTween.h"

namespace eng {

// Moves a position along a Catmull-Rom curve. The current position leads the path unless it is
// already the first point.
class PathCore : public TweenCore {
public:
    std::function<Vec3()> get;
    std::function<void(Vec3)> set;
    std::vector<Vec3> points;
    const CatmullRomPath& Curve() const { return path_; }

protected:
    void Capture() override;
    void Apply(float eased, int loop) override;

private:
    CatmullRomPath path_;
};

// Offsets from the start value, evenly spaced in time: punches and shakes. The start value is
// restored exactly at the end.
template <class T>
class OffsetTrackCore : public TweenCore {
public:
    std::function<T()> get;
    std::function<void(T)> set;
    std::vector<T> offsets;  // first and last are zero
    bool smooth = false;     // sine in-out between keys (punch) rather than straight (shake)

protected:
    void Capture() override {
        if (get) start_ = get();
    }
    void Apply(float eased, int) override {
        if (!set) return;
        if (offsets.size() < 2 || eased <= 0 || eased >= 1) {
            set(start_);
            return;
        }
        float s = eased * float(offsets.size() - 1);
        size_t i = size_t(s);
        float k = s - float(i);
        if (smooth) k = EaseValue(Ease::InOutSine, k);
        set(tweenmath::Add(start_, tweenmath::Lerp(offsets[i], offsets[i + 1], k)));
    }

private:
    T start_{};
};

// Hops to an end position: a straight base line plus `jumps` arcs of height `power` (in y).
class JumpCore : public TweenCore {
public:
    std::function<Vec3()> get;
    std::function<void(Vec3)> set;
    Vec3 end;
    float power = 0;
    int jumps = 1;

protected:
    void Capture() override;
    void Apply(float eased, int loop) override;

private:
    Vec3 start_;
};

struct ShakeOptions {
    int vibrato = 10;         // shakes per second
    float randomness = 90;    // degrees each new direction may stray from straight back (0..180)
    bool fadeOut = true;      // strength falls to zero over the shake
    uint32_t seed = 0;        // 0: the next seed of the tween manager
};

// Key offsets; public for the builders and the tests.
std::vector<float> PunchOffsets(float punch, float duration, int vibrato, float elasticity);
std::vector<Vec2> PunchOffsets(Vec2 punch, float duration, int vibrato, float elasticity);
std::vector<Vec3> PunchOffsets(Vec3 punch, float duration, int vibrato, float elasticity);
std::vector<Vec3> ShakeOffsets(Vec3 strength, float duration, const ShakeOptions& opt, uint32_t seed);
std::vector<float> ShakeOffsets(float strength, float duration, const ShakeOptions& opt, uint32_t seed);

}  // namespace eng
