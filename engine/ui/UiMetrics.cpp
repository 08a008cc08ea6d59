/*
 * Measures sprites and texts through the shared registry and font library. Text goes to TextLayout
 * with the widget's own style and whichever metrics Fonts picks.
 */
#include "engine/ui/UiMetrics.h"

#include <algorithm>

#include "engine/render/SpriteRegistry.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Text.h"

namespace eng {
namespace {
// Not owned: the caller keeps the metrics alive until they are replaced or set to null.
FontMetrics* g_metrics = nullptr;
}

Vec2 UiMetrics::SpriteNativeSize(const std::string& sprite) {
    if (sprite.empty()) return {};
    SpriteRegistry& r = SpriteRegistry::Default();
    return r.NativeSize(r.Get(sprite));
}

float UiMetrics::SpriteAlpha(const std::string& sprite, Vec2 uv) {
    SpriteRegistry& r = SpriteRegistry::Default();
    const SpriteInfo* info = r.Info(r.Find(sprite));
    if (!info || !info->image.Valid()) return 1;
    int x = std::clamp(int(uv.x * float(info->image.width)), 0, info->image.width - 1);
    // Rows are stored top first, so v is flipped. With a height of 64, v = 0 gives 64, which the
    // clamp brings back to the last row, 63.
    int y = std::clamp(int((1 - uv.y) * float(info->image.height)), 0, info->image.height - 1);
    return float(info->image.rgba[(size_t(y) * size_t(info->image.width) + size_t(x)) * 4 + 3]) / 255.f;
}

Vec2 UiMetrics::TextPreferredSize(const Text& t, float wrapWidth) {
    return TextLayout::PreferredSize(t.text, t.Style(), wrapWidth, Fonts());
}

FontMetrics& UiMetrics::Fonts() { return g_metrics ? *g_metrics : FontLibrary::Default(); }

void UiMetrics::SetFontMetrics(FontMetrics* metrics) { g_metrics = metrics; }

}  // namespace eng
