/*
 * Chooses a first place for the window and stores a later one as JSON. Load turns away only a
 * place without a size; the minimum size and the fit to a display are left to Usable.
 */
#include "engine/render/WindowPlacement.h"

#include <algorithm>

#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace eng::Placement {

WindowRect FirstWindow(const WindowRect& usable) {
    // Height first (screens are wider than tall), then the width it allows.
    int h = std::min(kMaxHeight, usable.h);
    // In 1920x1040 this gives 585x1040. In 500x1000 the width comes to 562, too wide, so it
    // becomes 500 and the height 888.
    int w = h * 9 / 16;
    if (w > usable.w) {
        w = usable.w;
        h = w * 16 / 9;
    }
    w = std::max(w, 1);
    h = std::max(h, 1);
    return {usable.x + (usable.w - w) / 2, usable.y + (usable.h - h) / 2, w, h};
}

// The place must lie whole on a single display, so one that straddles two is refused, as is one
// below the minimum size.
std::optional<WindowPlacement> Usable(const WindowPlacement& stored, const std::vector<WindowRect>& displays) {
    const WindowRect& r = stored.rect;
    if (r.w < kMinWidth || r.h < kMinHeight) return std::nullopt;
    for (const auto& d : displays)
        if (d.Contains(r)) return stored;
    return std::nullopt;
}

std::optional<WindowPlacement> Load(const std::string& file) {
    auto j = JsonLoadFile(file);
    if (!j) return std::nullopt;
    WindowPlacement p;
    // A missing width or height reads as 0 and is caught by the size check below.
    p.rect = {JsonGet<int>(*j, "x", 0), JsonGet<int>(*j, "y", 0), JsonGet<int>(*j, "width", 0),
              JsonGet<int>(*j, "height", 0)};
    p.fullscreen = JsonGet<bool>(*j, "fullscreen", false);
    if (p.rect.w <= 0 || p.rect.h <= 0) {
        Log::Warning("[Window] the stored window place in " + file + " has no size; opening as new");
        return std::nullopt;
    }
    return p;
}

bool Save(const std::string& file, const WindowPlacement& p) {
    Json j = {{"x", p.rect.x}, {"y", p.rect.y}, {"width", p.rect.w}, {"height", p.rect.h}, {"fullscreen", p.fullscreen}};
    return JsonSaveFile(file, j);
}

std::string DefaultFile() { return (Files::DataDir() / "window.json").string(); }

}  // namespace eng::Placement
