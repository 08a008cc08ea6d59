// The game's window (or an offscreen surface of the same size) with its SDL renderer; turns
// SDL events into a simple pointer stream, key names and quit, and paces windowed frames.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/render/WindowPlacement.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace eng {

struct PointerEvent {
    enum class Type { Down, Move, Up } type = Type::Down;
    float x = 0, y = 0;  // output pixels
    int id = 0;          // 0: mouse; fingers count from 1
    bool operator==(const PointerEvent&) const = default;
};

// What happened since the last poll.
struct InputEvents {
    std::vector<PointerEvent> pointer;
    std::string text;               // typed text, UTF-8
    std::vector<std::string> dropped;  // files dropped on the window (paths)
    std::vector<std::string> keys;  // key downs by name: "escape" (also the platform back key), "a", "return", "space" ...
    Vec2 wheel;                     // mouse-wheel notches; y > 0: turned away from the player
    bool quit = false;
    bool resized = false;
    // The window lost or gained the keyboard focus, was minimised or restored, in that order.
    enum class WindowChange { FocusLost, FocusGained, Minimized, Restored };
    std::vector<WindowChange> windowChanges;
    void Clear() { *this = {}; }
};

class Window {
public:
    // Sizes and places are logical pixels: the desktop's own units, which a high-density display
    // draws with several pixels each (Screen and the renderer work in those pixels).
    struct Options {
        int width = 720, height = 1280;
        std::optional<WindowRect> place;  // where on the desktop; centred when unset
        bool fullscreen = false;
        int minWidth = 0, minHeight = 0;
        std::string title = "Word Vesko";
        bool vsync = true;
        bool resizable = true;
    };

    // A real window; nullptr (and one log line) when there is no display.
    static std::unique_ptr<Window> Open(const Options& options);
    // Starts SDL's video; false (logged) when there is no display.
    static bool StartVideo();
    // Each connected display's area less panels and docks, and its whole area (after StartVideo).
    static std::vector<WindowRect> UsableAreas();
    static std::vector<WindowRect> DisplayAreas();
    // The software renderer on a surface: needs no display and no video driver.
    static std::unique_ptr<Window> Offscreen(int width, int height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Renderer* Sdl() const { return renderer_; }
    bool IsOffscreen() const { return window_ == nullptr; }
    Vec2 Size() const;  // output pixels

    // Where the window is and whether it fills its display (the place it goes back to then).
    WindowPlacement Placement() const;
    bool IsFullscreen() const;
    // Desktop full screen: the display's own mode, the game laid out for its size.
    void SetFullscreen(bool on);
    // A windowed size (leaves full screen).
    void SetSize(int width, int height);
    // Drawn pixels per logical pixel (2 on a double-density display).
    float PixelScale() const;

    // Appends what SDL reports; an offscreen window has no events (tests inject their own).
    void PollEvents(InputEvents& out);
    // Windowed without vsync: sleeps out the rest of a 1/60 s frame.
    void Pace();

    // The surface an offscreen window's renderer draws into (nullptr for any other renderer):
    // lets the renderer write some fills straight into it.
    static SDL_Surface* OffscreenSurfaceOf(SDL_Renderer* renderer);

    // One SDL event into the stream; `scale` maps window coordinates to output pixels.
    static void Translate(const SDL_Event& e, Vec2 scale, Vec2 outputSize, InputEvents& out);
    // "720x1280" -> 720, 1280; false for anything else.
    static bool ParseSize(std::string_view text, int& width, int& height);

private:
    Window() = default;
    // Desktop units per logical pixel where SDL leaves scaling to the program (X11: GDK_SCALE,
    // the scale the desktop asks its programs for); 1 where SDL scales itself.
    static int DesktopScale();
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    bool vsync_ = false;
    int desktopScale_ = 1;
    WindowRect windowed_;  // the windowed place, kept while full screen
    uint64_t nextFrame_ = 0;
};

}  // namespace eng
