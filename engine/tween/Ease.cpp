/*
 * Turns the elapsed share of a tween, 0 to 1, into its progress, by a named formula or by a curve
 * through keys. The named formulas start at 0 and end at 1 apart from rounding, though the back
 * and elastic ones leave that range on the way. In-out forms run one half-size curve up to the
 * midpoint and its mirror after it. Names and enum values are matched by position in one table. A
 * curve sorts its keys once when built, and evaluation relies on that order.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>

namespace eng {
namespace {

constexpr float kHalfPi = 1.57079632679489661923f;
constexpr float kTwoPi = 6.28318530717958647692f;

float OutBounce(float t) {
    // Four parabolas of equal steepness. n is d squared, so the first reaches exactly 1 at t =
    // 1/d; the later ones dip to .75, .9375 and .984375 and meet at 1 between bounces.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + .75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + .9375f; }
    t -= 2.625f / d;
    return n * t * t + .984375f;
}

// Elastic with the usual amplitude 1 and period 0.3 (0.45 for in-out).
float InElastic(float t) {
    // The ends are returned outright because the decaying wave is still up to 2^-10 away from 0 at
    // the far end.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // s shifts the wave by a quarter period, so the sine is at its extreme, and the result exactly
    // 1, where t reaches 1.
    constexpr float p = .3f, s = p / 4;
    t -= 1;
    return -std::pow(2.f, 10 * t) * std::sin((t - s) * kTwoPi / p);
}

float OutElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr float p = .3f, s = p / 4;
    return std::pow(2.f, -10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
}

float InOutElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr float p = .45f, s = p / 4;
    // Maps t to -1..1 so each half has its own branch. Both give .5 at the middle, so there is no
    // jump.
    t = t * 2 - 1;
    if (t < 0) return -.5f * std::pow(2.f, 10 * t) * std::sin((t - s) * kTwoPi / p);
    return .5f * std::pow(2.f, -10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
}

// The order must follow the Ease enum, since the index is the enum value. The assert below catches
// a wrong count but not two names swapped.
constexpr std::array<std::string_view, 31> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};
static_assert(kNames.size() == size_t(Ease::InOutBounce) + 1);

}  // namespace

float EaseValue(Ease ease, float t) {
    // s2 is a larger overshoot for the in-out form, whose halves are each scaled down by half.
    constexpr float s = BACK_OVERSHOOT, s2 = BACK_OVERSHOOT * 1.525f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return -.5f * (std::cos(t * 2 * kHalfPi) - 1);
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return -t * (t - 2);
        // Doubling t picks the half: .25 gives .125 and .75 gives .875. The other in-out powers
        // work the same way.
        case Ease::InOutQuad: t *= 2; if (t < 1) return .5f * t * t; t -= 1; return -.5f * (t * (t - 2) - 1);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: t -= 1; return t * t * t + 1;
        case Ease::InOutCubic: t *= 2; if (t < 1) return .5f * t * t * t; t -= 2; return .5f * (t * t * t + 2);
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: t -= 1; return -(t * t * t * t - 1);
        case Ease::InOutQuart: t *= 2; if (t < 1) return .5f * t * t * t * t; t -= 2; return -.5f * (t * t * t * t - 2);
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: t -= 1; return t * t * t * t * t + 1;
        case Ease::InOutQuint: t *= 2; if (t < 1) return .5f * t * t * t * t * t; t -= 2; return .5f * (t * t * t * t * t + 2);
        // Expo is pinned at both ends: the raw formula misses 0 and 1 by 2^-10.
        case Ease::InExpo: return t <= 0 ? 0 : std::pow(2.f, 10 * (t - 1));
        case Ease::OutExpo: return t >= 1 ? 1 : 1 - std::pow(2.f, -10 * t);
        case Ease::InOutExpo:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            t *= 2;
            if (t < 1) return .5f * std::pow(2.f, 10 * (t - 1));
            return .5f * (2 - std::pow(2.f, -10 * (t - 1)));
        // max keeps the root real when t strays outside the range, where 1 - t * t turns negative
        // and would give NaN.
        case Ease::InCirc: return 1 - std::sqrt(std::max(0.f, 1 - t * t));
        case Ease::OutCirc: t -= 1; return std::sqrt(std::max(0.f, 1 - t * t));
        case Ease::InOutCirc:
            t *= 2;
            if (t < 1) return -.5f * (std::sqrt(std::max(0.f, 1 - t * t)) - 1);
            t -= 2;
            return .5f * (std::sqrt(std::max(0.f, 1 - t * t)) + 1);
        case Ease::InBack: return t * t * ((s + 1) * t - s);
        case Ease::OutBack: t -= 1; return t * t * ((s + 1) * t + s) + 1;
        case Ease::InOutBack:
            t *= 2;
            if (t < 1) return .5f * (t * t * ((s2 + 1) * t - s2));
            t -= 2;
            return .5f * (t * t * ((s2 + 1) * t + s2) + 2);
        case Ease::InElastic: return InElastic(t);
        case Ease::OutElastic: return OutElastic(t);
        case Ease::InOutElastic: return InOutElastic(t);
        // The out form turned round in both time and value.
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        // Each half is a whole bounce at half size: t = .25 gives (1 - OutBounce(.5)) / 2, about
        // .117.
        case Ease::InOutBounce: return t < .5f ? (1 - OutBounce(1 - 2 * t)) * .5f : OutBounce(2 * t - 1) * .5f + .5f;
    }
    // Reached by a value outside the enum, which runs linearly; EaseName answers "Linear" for it
    // too.
    return t;
}

std::string_view EaseName(Ease ease) {
    auto i = size_t(ease);
    return i < kNames.size() ? kNames[i] : "Linear";
}

std::optional<Ease> EaseFromName(std::string_view name) {
    // The match is exact, including case.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return Ease(i);
    return std::nullopt;
}

EaseCurve::EaseCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
    // Stable, so keys sharing a time keep their given order. Two such keys inside the curve make a
    // step: the first ends the stretch before, the last begins the one after.
    std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

float EaseCurve::Evaluate(float t) const {
    // A curve without keys is linear; outside its keys a curve holds the end values. Past these
    // checks t lies strictly between the first and last times, so the key found below has one
    // before it.
    if (keys_.empty()) return t;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const CurveKey& k) { return v < k.time; });
    const CurveKey& b = *it;
    const CurveKey& a = *(it - 1);
    float span = b.time - a.time;
    if (span <= 0) return b.value;
    float slope = (b.value - a.value) / span;
    // A NaN tangent stands for the straight slope to the neighbour; with both unset the stretch is
    // a straight line.
    float m0 = std::isnan(a.outTangent) ? slope : a.outTangent;
    float m1 = std::isnan(b.inTangent) ? slope : b.inTangent;
    float u = (t - a.time) / span, u2 = u * u, u3 = u2 * u;
    // Cubic Hermite blend. Tangents are value per unit of time, so they are scaled by span to suit
    // u. From 0 to 1 with flat tangents, u = .25 gives .15625.
    return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * span * m0 + (-2 * u3 + 3 * u2) * b.value +
           (u3 - u2) * span * m1;
}

}  // namespace eng
