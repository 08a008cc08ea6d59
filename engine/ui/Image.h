// Image and RawImage widgets.
#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace eng {

class Image : public Cloneable<Image, Graphic> {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::string sprite;  // sprite name; empty draws a plain colour rect
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: bottom, right, top, left
    float greyscale = 0;  // 0..1 towards grey (disabled looks)
    bool fillClockwise = true;
    bool preserveAspect = false;
    bool fillCenter = true;
    float pixelsPerUnitMultiplier = 1;
    float alphaHitTestMinimumThreshold = 0;  // > 0: touches on more transparent pixels pass through

    // Sets the rect to the sprite's size in pixels.
    void SetNativeSize();
    // The rect the sprite fills (smaller than the node's with preserveAspect).
    Rect DrawRect() const;

    bool Raycast(Vec2 local) const override;
    float preferredWidth() const override;
    float preferredHeight() const override;
    void Draw(UiDrawContext&) const override;

    std::string TypeName() const override { return "Image"; }
    void DumpInfo(nlohmann::json&) const override;
};

class RawImage : public Cloneable<RawImage, Graphic> {
public:
    std::string texture;  // sprite name
    Rect uvRect{0, 0, 1, 1};

    void SetNativeSize();
    void Draw(UiDrawContext&) const override;
    std::string TypeName() const override { return "RawImage"; }
};

}  // namespace eng
