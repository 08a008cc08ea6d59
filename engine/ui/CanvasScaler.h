// Scales a root canvas with the screen: the reference resolution maps onto the screen by width,
// height or a log-space blend of both (match 0 = width, 1 = height).
#pragma once
#include "engine/Math.h"
#include "engine/Node.h"

namespace eng {

class CanvasScaler : public Cloneable<CanvasScaler> {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{640, 1136};
    float matchWidthOrHeight = 0;
    float constantScaleFactor = 1;  // ConstantPixelSize
    // Widest the root canvas gets, as width / height (0: as wide as the screen). On a wider
    // screen the canvas keeps this shape, centred, and the sides stay empty.
    float maxAspect = 0;

    float ScaleFactorFor(Vec2 screen) const;
    float scaleFactor() const;

    std::string TypeName() const override { return "CanvasScaler"; }
};

}  // namespace eng
