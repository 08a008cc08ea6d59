// Easing curves: the standard set (each in, out and in-out) plus keyframed custom curves.
#pragma once
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

namespace eng {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

constexpr float BACK_OVERSHOOT = 1.70158f;

// Eased progress for t in [0, 1]; back and elastic leave [0, 1] on the way, all end at 0 and 1.
float EaseValue(Ease ease, float t);

// "OutBack" <-> Ease::OutBack; game code picks eases by name.
std::string_view EaseName(Ease ease);
std::optional<Ease> EaseFromName(std::string_view name);

// A keyframed curve over t. A key without a tangent uses the straight slope to its neighbour,
// so a list of plain (time, value) keys is a polyline; tangents give smooth Hermite segments.
struct CurveKey {
    float time = 0, value = 0;
    float inTangent = NAN, outTangent = NAN;
};

class EaseCurve {
public:
    EaseCurve() = default;
    explicit EaseCurve(std::vector<CurveKey> keys);
    float Evaluate(float t) const;  // clamps to the first and last key
    bool Empty() const { return keys_.empty(); }
    const std::vector<CurveKey>& Keys() const { return keys_; }

private:
    std::vector<CurveKey> keys_;
};

}  // namespace eng
