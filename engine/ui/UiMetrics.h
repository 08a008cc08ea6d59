// Sizes the UI needs from the rendering side: a sprite's native size and a text's preferred
// size. Kept behind these two functions so layout runs without a window.
#pragma once
#include <string>

#include "engine/Math.h"

namespace eng {

class Text;

namespace UiMetrics {
// Native size in pixels; (0, 0) for no sprite.
Vec2 SpriteNativeSize(const std::string& sprite);
// Width unwrapped, height when wrapped at wrapWidth (<= 0: no wrapping).
Vec2 TextPreferredSize(const Text& text, float wrapWidth);
}  // namespace UiMetrics

}  // namespace eng
