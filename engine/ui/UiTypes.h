// Small shared UI value types.
#pragma once
#include "engine/Math.h"

namespace eng {

// Where content sits in a box (texts, layout groups).
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

// x: 0 left, .5 centre, 1 right; y: 0 top, .5 middle, 1 bottom.
inline Vec2 AnchorFraction(TextAnchor a) {
    int i = int(a);
    return {(i % 3) * .5f, (i / 3) * .5f};
}

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

}  // namespace eng
