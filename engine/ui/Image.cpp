/*
 * Works out sizes and hit areas of images from the native size and alpha that UiMetrics gives for
 * a sprite name. The alpha hit test samples within DrawRect, so a touch is measured against the
 * fitted picture.
 */
#include "engine/ui/Image.h"

#include <nlohmann/json.hpp>

#include "engine/ui/UiMetrics.h"

namespace eng {

void Image::SetNativeSize() {
    Vec2 s = UiMetrics::SpriteNativeSize(sprite);
    if (s.x > 0 && s.y > 0) node()->SetSize(s / (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.f));
}

Rect Image::DrawRect() const {
    Rect r = rect();
    if (!preserveAspect || sprite.empty()) return r;
    Vec2 s = UiMetrics::SpriteNativeSize(sprite);
    if (s.x <= 0 || s.y <= 0 || r.w <= 0 || r.h <= 0) return r;
    float spriteRatio = s.x / s.y, rectRatio = r.w / r.h;
    Vec2 pv = node()->pivot;
    // A 200 by 100 sprite in a 100 by 100 rect compares 2 with 1: the height becomes 50 and, with
    // a pivot y of 0.5, r.y moves by 25.
    if (spriteRatio > rectRatio) {  // wider: fit width, centre on the pivot vertically
        float h = r.w / spriteRatio;
        r.y += (r.h - h) * pv.y;
        r.h = h;
    } else {
        float w = r.h * spriteRatio;
        r.x += (r.w - w) * pv.x;
        r.w = w;
    }
    return r;
}

bool Image::Raycast(Vec2 local) const {
    if (!rect().Contains(local)) return false;
    if (alphaHitTestMinimumThreshold <= 0 || sprite.empty()) return true;
    Rect r = DrawRect();
    // With a threshold set, the bands that preserveAspect leaves empty do not take touches.
    if (r.w <= 0 || r.h <= 0 || !r.Contains(local)) return false;
    Vec2 uv{(local.x - r.x) / r.w, (local.y - r.y) / r.h};
    return UiMetrics::SpriteAlpha(sprite, uv) >= alphaHitTestMinimumThreshold;
}

float Image::preferredWidth() const { return sprite.empty() ? 0 : UiMetrics::SpriteNativeSize(sprite).x; }
float Image::preferredHeight() const { return sprite.empty() ? 0 : UiMetrics::SpriteNativeSize(sprite).y; }

void Image::DumpInfo(nlohmann::json& out) const {
    if (!sprite.empty()) out["sprite"] = sprite;
    if (type == Type::Filled) out["fillAmount"] = fillAmount;
}

void RawImage::SetNativeSize() {
    Vec2 s = UiMetrics::SpriteNativeSize(texture);
    // A uvRect 0.5 wide gives half the texture's width.
    if (s.x > 0 && s.y > 0) node()->SetSize({s.x * uvRect.w, s.y * uvRect.h});
}

}  // namespace eng
