// Sizes the UI needs from the rendering side: a sprite's native size and a text's preferred
// size, from the shared sprite registry and font library (no window needed).
#pragma once
#include <string>

#include "engine/Math.h"

namespace eng {

class Text;
class FontMetrics;

namespace UiMetrics {
// Native size in pixels; (0, 0) for no sprite. A missing sprite measures as the placeholder.
Vec2 SpriteNativeSize(const std::string& sprite);
// Alpha (0..1) of the sprite at uv (0,0 bottom-left .. 1,1 top-right); 1 when unknown.
float SpriteAlpha(const std::string& sprite, Vec2 uv);
// Width unwrapped, height when wrapped at wrapWidth (<= 0: no wrapping).
Vec2 TextPreferredSize(const Text& text, float wrapWidth);
// Metrics used for texts (null: the default font library). Tests set fixed-advance metrics.
void SetFontMetrics(FontMetrics* metrics);
FontMetrics& Fonts();
}  // namespace UiMetrics

}  // namespace eng
