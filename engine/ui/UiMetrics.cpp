#include "engine/ui/UiMetrics.h"

#include <algorithm>

#include "engine/ui/Text.h"

namespace eng {

// Estimate until sprites and fonts are wired: a fixed advance per code point.
Vec2 UiMetrics::SpriteNativeSize(const std::string& sprite) { return sprite.empty() ? Vec2{} : Vec2{100, 100}; }

Vec2 UiMetrics::TextPreferredSize(const Text& t, float wrapWidth) {
    float advance = t.fontSize * .55f, line = t.fontSize * 1.2f * t.lineSpacing;
    float widest = 0, cur = 0;
    int lines = 1;
    for (size_t i = 0; i < t.text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(t.text[i]);
        if ((c & 0xC0) == 0x80) continue;
        if (c == '\n') {
            widest = std::max(widest, cur);
            cur = 0;
            ++lines;
            continue;
        }
        if (wrapWidth > 0 && cur + advance > wrapWidth && cur > 0) {
            widest = std::max(widest, cur);
            cur = 0;
            ++lines;
        }
        cur += advance;
    }
    widest = std::max(widest, cur);
    return {widest, lines * line};
}

}  // namespace eng
