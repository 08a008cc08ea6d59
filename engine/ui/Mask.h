// Masks clip their children to their own rect (drawing and hit testing). Mask also draws its
// own graphic unless told not to; RectMask2D never draws.
#pragma once
#include "engine/Node.h"
#include "engine/ui/UiTypes.h"

namespace eng {

class Mask : public Cloneable<Mask> {
public:
    static constexpr uint8_t kKind = ComponentKind::kMask;
    Mask() { kinds_ |= kKind; }
    bool showMaskGraphic = true;
    std::string TypeName() const override { return "Mask"; }
};

class RectMask2D : public Cloneable<RectMask2D> {
public:
    static constexpr uint8_t kKind = ComponentKind::kRectMask;
    RectMask2D() { kinds_ |= kKind; }
    Padding padding;  // shrinks the clip rect
    std::string TypeName() const override { return "RectMask2D"; }
};

}  // namespace eng
