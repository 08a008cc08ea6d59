// A tween of one value through a getter and a setter; float, Vec2, Vec3 and Color.
#pragma once
#include <functional>

#include "engine/Math.h"
#include "engine/tween/TweenCore.h"

namespace eng {

// Unclamped arithmetic, since back and elastic eases overshoot.
namespace tweenmath {
inline float Add(float a, float b) { return a + b; }
inline Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
inline Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
inline Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline float Sub(float a, float b) { return a - b; }
inline Vec2 Sub(Vec2 a, Vec2 b) { return a - b; }
inline Vec3 Sub(Vec3 a, Vec3 b) { return a - b; }
inline Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline float Mul(float a, float s) { return a * s; }
inline Vec2 Mul(Vec2 a, float s) { return a * s; }
inline Vec3 Mul(Vec3 a, float s) { return a * s; }
inline Color Mul(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
template <class T>
T Lerp(T a, T b, float t) {
    return t == 1 ? b : Add(a, Mul(Sub(b, a), t));
}
}  // namespace tweenmath

template <class T>
class ValueTween : public TweenCore {
public:
    std::function<T()> get;      // may be empty when the start value is given
    std::function<void(T)> set;
    T start{}, end{};
    bool startGiven = false;
    bool relative = false;  // `end` is an offset from the start value
    // Last word on the start and end values once they are known (shortest-way rotation).
    std::function<void(T& start, T& end)> adjust;

protected:
    void Capture() override {
        if (!startGiven && get) start = get();
        if (relative) end = tweenmath::Add(start, end);
        if (adjust) adjust(start, end);
    }
    void Apply(float eased, int loop) override {
        if (!set) return;
        if (loopType == LoopType::Incremental && loop > 0) {
            T step = tweenmath::Sub(end, start);
            T base = tweenmath::Add(start, tweenmath::Mul(step, float(loop)));
            set(tweenmath::Add(base, tweenmath::Mul(step, eased)));
            return;
        }
        set(tweenmath::Lerp(start, end, eased));
    }
};

}  // namespace eng
