#include "engine/ui/UiMetrics.h"

#include "engine/render/SpriteRegistry.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Text.h"

namespace eng {
namespace {
FontMetrics* g_metrics = nullptr;
}

Vec2 UiMetrics::SpriteNativeSize(const std::string& sprite) {
    if (sprite.empty()) return {};
    SpriteRegistry& r = SpriteRegistry::Default();
    return r.NativeSize(r.Get(sprite));
}

Vec2 UiMetrics::TextPreferredSize(const Text& t, float wrapWidth) {
    FontMetrics& m = g_metrics ? *g_metrics : FontLibrary::Default();
    return TextLayout::PreferredSize(t.text, t.Style(), wrapWidth, m);
}

void UiMetrics::SetFontMetrics(FontMetrics* metrics) { g_metrics = metrics; }

}  // namespace eng
