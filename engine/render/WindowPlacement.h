// Where the game's window opens: the largest portrait window that fits the display, or the
// place and size the player left it at, kept in the data folder while it still fits a display.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct WindowRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const WindowRect&) const = default;
    bool Contains(const WindowRect& r) const { return r.x >= x && r.y >= y && r.x + r.w <= x + w && r.y + r.h <= y + h; }
};

struct WindowPlacement {
    WindowRect rect;          // the windowed place and size, in logical pixels
    bool fullscreen = false;  // the window was full screen (rect is where it goes back to)
    bool operator==(const WindowPlacement&) const = default;
};

namespace Placement {
// The window's reference shape and its largest size: a phone's 720 x 1280.
inline constexpr int kMaxWidth = 720, kMaxHeight = 1280;
// Below this the screens cannot lay out (texts would run into each other).
inline constexpr int kMinWidth = 360, kMinHeight = 480;

// The largest 9:16 window, at most kMaxWidth x kMaxHeight, centred in `usable`.
WindowRect FirstWindow(const WindowRect& usable);
// `stored` when it still lies whole on one of `displays`; nothing otherwise.
std::optional<WindowPlacement> Usable(const WindowPlacement& stored, const std::vector<WindowRect>& displays);

// The stored placement in `file` (JSON); nothing, with a log line, when it is missing or bad.
std::optional<WindowPlacement> Load(const std::string& file);
bool Save(const std::string& file, const WindowPlacement& placement);
// "window.json" in the data folder.
std::string DefaultFile();
}  // namespace Placement

}  // namespace eng
