/*
 * Opens either an SDL window with its renderer or a software renderer on a memory surface, behind
 * one class. Places and sizes are multiplied by a whole desktop factor on the way to SDL and
 * divided by it on the way back, while pointer positions and Size are in output pixels. Open
 * starts video, makes the window and renderer, then records the windowed place that SetFullscreen
 * later restores. PollEvents measures the window once per call and passes each SDL event to
 * Translate, which appends to the caller's record. The offscreen kind has a null window_, which
 * the methods that need a real window test first.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <map>

#include "engine/Log.h"

namespace eng {
namespace {
// The graphics driver SDL loads here (Mesa's) keeps some of its own memory and is unloaded
// before a leak check could name it; this frame is the name the sanitizer run's suppression uses.
SDL_Renderer* CreateGpuRenderer(SDL_Window* win, Uint32 flags) { return SDL_CreateRenderer(win, -1, flags); }
}  // namespace

// SDL counts the starts of a subsystem, so a second call, such as the one Open makes after a
// caller has asked for display areas, only raises the count.
bool Window::StartVideo() {
    // Touch reaches us as finger events; the mouse events SDL synthesises from it would double them.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("[Window] cannot start video: ") + SDL_GetError());
        return false;
    }
    return true;
}

// Reads the current driver, so it gives 1 until video has started. On X11, GDK_SCALE=2 gives 2,
// unset, "0" or "abc" gives 1, and 9 is held to 4.
int Window::DesktopScale() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) != "x11") return 1;
    const char* env = std::getenv("GDK_SCALE");
    int k = 1;
    if (env) {
        std::string_view v(env);
        // Parsing stops at the first character that is not a digit, so "2.5" counts as 2; on
        // failure k keeps its 1.
        auto r = std::from_chars(v.data(), v.data() + v.size(), k);
        if (r.ec != std::errc() || k < 1) k = 1;
    }
    return std::min(k, 4);
}

namespace {
// A display that SDL cannot measure is left out, so a position in the list need not be SDL's
// display number. An error from the display count is negative and gives an empty list.
std::vector<WindowRect> Areas(bool usable, int k) {
    std::vector<WindowRect> out;
    int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r{};
        if ((usable ? SDL_GetDisplayUsableBounds(i, &r) : SDL_GetDisplayBounds(i, &r)) != 0) continue;
        out.push_back({r.x / k, r.y / k, r.w / k, r.h / k});
    }
    return out;
}
}  // namespace

std::vector<WindowRect> Window::UsableAreas() { return Areas(true, DesktopScale()); }
std::vector<WindowRect> Window::DisplayAreas() { return Areas(false, DesktopScale()); }

std::unique_ptr<Window> Window::Open(const Options& o) {
    if (!StartVideo()) return nullptr;
    const int k = DesktopScale();
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | (o.resizable ? SDL_WINDOW_RESIZABLE : 0);
    // The centred position is a marker value SDL recognises, not a coordinate, so it must not be
    // multiplied by k.
    int x = o.place ? o.place->x * k : int(SDL_WINDOWPOS_CENTERED), y = o.place ? o.place->y * k : int(SDL_WINDOWPOS_CENTERED);
    int w = o.place ? o.place->w : o.width, h = o.place ? o.place->h : o.height;
    SDL_Window* win = SDL_CreateWindow(o.title.c_str(), x, y, w * k, h * k, flags);
    if (!win) {
        Log::Error(std::string("[Window] cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    // SDL refuses a minimum that is not positive, so zero in either field means no minimum at all.
    if (o.minWidth > 0 && o.minHeight > 0) SDL_SetWindowMinimumSize(win, o.minWidth * k, o.minHeight * k);
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* r = CreateGpuRenderer(win, rflags);
    // The software renderer is the fallback when no accelerated one can be made; it is asked for
    // without vsync.
    if (!r) r = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        Log::Error(std::string("[Window] cannot make a renderer: ") + SDL_GetError());
        SDL_DestroyWindow(win);
        return nullptr;
    }
    // The constructor is private, which rules out make_unique. Once the two handles below are
    // stored, the destructor releases them.
    std::unique_ptr<Window> wnd(new Window());
    wnd->window_ = win;
    wnd->renderer_ = r;
    wnd->desktopScale_ = k;
    // Placement needs window_ and desktopScale_, so both are set before this. It also has to come
    // before full screen, because from then on Placement only hands back windowed_.
    wnd->windowed_ = wnd->Placement().rect;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    // The renderer may not grant the vsync that was asked for. What it reports decides whether
    // Pace sleeps.
    wnd->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    Log::Info(std::string("[Window] renderer: ") + (info.name ? info.name : "?") + (wnd->vsync_ ? ", vsync" : ""));
    if (o.fullscreen) wnd->SetFullscreen(true);
    const WindowRect at = wnd->windowed_;
    Vec2 px = wnd->Size();
    Log::Info("[Window] " + std::to_string(at.w) + "x" + std::to_string(at.h) + " at " + std::to_string(at.x) + "," +
              std::to_string(at.y) + ", " + std::to_string(int(px.x)) + "x" + std::to_string(int(px.y)) + " pixels" +
              (wnd->IsFullscreen() ? ", full screen" : ""));
    return wnd;
}

// With a factor of 2, a window SDL reports at 200,100 with size 1440x2560 comes back as 100,50 and
// 720x1280. While full screen, SDL would report the display's area, so the remembered place is
// returned instead.
WindowPlacement Window::Placement() const {
    WindowPlacement p;
    if (!window_) return p;
    p.fullscreen = IsFullscreen();
    if (p.fullscreen) {
        p.rect = windowed_;
        return p;
    }
    const int k = desktopScale_;
    SDL_GetWindowPosition(window_, &p.rect.x, &p.rect.y);
    SDL_GetWindowSize(window_, &p.rect.w, &p.rect.h);
    p.rect = {p.rect.x / k, p.rect.y / k, p.rect.w / k, p.rect.h / k};
    return p;
}

// SDL's desktop full-screen flag contains the plain full-screen bit, so this test is true for
// either mode.
bool Window::IsFullscreen() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::SetFullscreen(bool on) {
    if (!window_ || on == IsFullscreen()) return;
    // Has to be read before the switch: afterwards Placement would return the old windowed_
    // instead of asking SDL.
    if (on) windowed_ = Placement().rect;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("[Window] cannot switch full screen: ") + SDL_GetError());
        return;
    }
    if (!on) {
        // Back where it was (without a window manager nobody else puts it there).
        SDL_SetWindowSize(window_, windowed_.w * desktopScale_, windowed_.h * desktopScale_);
        SDL_SetWindowPosition(window_, windowed_.x * desktopScale_, windowed_.y * desktopScale_);
    }
    Log::Info(on ? "[Window] full screen" : "[Window] windowed");
}

void Window::SetSize(int width, int height) {
    if (!window_) return;
    // Leaving full screen first also puts back the old size, which the next call then replaces. A
    // window that is not full screen passes through unchanged.
    SetFullscreen(false);
    SDL_SetWindowSize(window_, width * desktopScale_, height * desktopScale_);
}

// Output pixels per SDL window unit, times window units per logical pixel. On X11 with factor 2, a
// 720 wide window has 1440 units and 1440 pixels: 1440 * 2 / 1440 = 2. Where SDL scales itself,
// 1440 pixels over 720 units with factor 1 also gives 2.
float Window::PixelScale() const {
    if (!window_) return 1.f;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w > 0 ? Size().x * desktopScale_ / float(w) : 1.f;
}

namespace {
// Links each offscreen renderer to its surface. Offscreen adds the entry and the destructor
// removes it, so a later renderer at the same address cannot find a freed surface.
std::map<SDL_Renderer*, SDL_Surface*>& OffscreenSurfaces() {
    static std::map<SDL_Renderer*, SDL_Surface*> m;
    return m;
}
}  // namespace

SDL_Surface* Window::OffscreenSurfaceOf(SDL_Renderer* renderer) {
    auto& m = OffscreenSurfaces();
    auto it = m.find(renderer);
    return it == m.end() ? nullptr : it->second;
}

std::unique_ptr<Window> Window::Offscreen(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("[Window] bad offscreen size");
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    // The renderer draws into the surface but does not own it, so the failure path below and the
    // destructor free the surface themselves.
    SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
    if (!r) {
        Log::Error(std::string("[Window] cannot make an offscreen renderer: ") + SDL_GetError());
        if (s) SDL_FreeSurface(s);
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->surface_ = s;
    w->renderer_ = r;
    OffscreenSurfaces()[r] = s;
    return w;
}

// The order matters: the renderer goes before the surface it draws into or the window it belongs
// to.
Window::~Window() {
    if (surface_) OffscreenSurfaces().erase(renderer_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
}

Vec2 Window::Size() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void Window::PollEvents(InputEvents& out) {
    if (!window_) return;
    Vec2 size = Size();
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    // Mouse events come in window units. With 1440 output pixels over 720 units the scale is 2, so
    // a click at 100 lands at 200. The max keeps a zero-sized window from dividing by zero.
    Vec2 scale{size.x / std::max(1, ww), size.y / std::max(1, wh)};
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e, scale, size, out);
}

void Window::Translate(const SDL_Event& e, Vec2 scale, Vec2 outputSize, InputEvents& out) {
    using T = PointerEvent::Type;
    switch (e.type) {
        case SDL_QUIT: out.quit = true; break;
        case SDL_WINDOWEVENT: {
            using W = InputEvents::WindowChange;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: out.resized = true; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: out.windowChanges.push_back(W::FocusLost); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: out.windowChanges.push_back(W::FocusGained); break;
                case SDL_WINDOWEVENT_MINIMIZED: out.windowChanges.push_back(W::Minimized); break;
                case SDL_WINDOWEVENT_RESTORED: out.windowChanges.push_back(W::Restored); break;
                default: break;
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Presses SDL makes up from touch are dropped, since the finger cases below already
            // deliver them; buttons other than the left one are ignored.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            out.pointer.push_back({e.type == SDL_MOUSEBUTTONDOWN ? T::Down : T::Up, e.button.x * scale.x, e.button.y * scale.y, 0});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            out.pointer.push_back({T::Move, e.motion.x * scale.x, e.motion.y * scale.y, 0});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            T t = e.type == SDL_FINGERDOWN ? T::Down : e.type == SDL_FINGERUP ? T::Up : T::Move;
            // Clamped while still 64 bits wide, so the narrowing cannot overflow. Adding 1 gives 1
            // to 1001 and keeps 0 for the mouse.
            int id = static_cast<int>(std::clamp<SDL_FingerID>(e.tfinger.fingerId, 0, 1000)) + 1;
            // SDL gives finger positions as fractions of the window, so they take the output size
            // and not `scale`: 0.5 across 720 pixels is 360.
            out.pointer.push_back({t, e.tfinger.x * outputSize.x, e.tfinger.y * outputSize.y, id});
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // With natural scrolling SDL reports the values reversed; the factor turns them back,
            // so y keeps one meaning.
            float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            out.wheel += Vec2{float(e.wheel.x), float(e.wheel.y)} * flip;
            break;
        }
        case SDL_TEXTINPUT: out.text += e.text.text; break;
        case SDL_DROPFILE:
            // SDL 2 leaves the path string to the receiver, so it is copied and then freed.
            if (e.drop.file) {
                out.dropped.emplace_back(e.drop.file);
                SDL_free(e.drop.file);
            }
            break;
        case SDL_KEYDOWN: {
            // A held key sends repeats; only the first press is passed on.
            if (e.key.repeat) break;
            SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
                out.keys.push_back("escape");
                break;
            }
            std::string name = SDL_GetKeyName(k);
            if (name.empty()) break;
            // "Left Shift" becomes "left_shift". The cast to unsigned char is needed because
            // tolower is undefined for negative values.
            for (auto& c : name) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // Alt makes a window shortcut (alt+return), never a key the game reads as its own.
            if (e.key.keysym.mod & KMOD_ALT) name = "alt+" + name;
            out.keys.push_back(name);
            break;
        }
        default: break;
    }
}

// Sleeps until a deadline that moves on by one fixed frame per call, rather than for a fixed time.
// A slightly late wake-up thus shortens the next sleep instead of adding up.
void Window::Pace() {
    if (!window_ || vsync_) return;
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const uint64_t frame = freq / 60;
    uint64_t now = SDL_GetPerformanceCounter();
    if (nextFrame_ == 0 || now > nextFrame_ + frame) nextFrame_ = now;  // first frame, or fell behind: no catching up
    nextFrame_ += frame;
    if (nextFrame_ > now) {
        // Rounded down to whole milliseconds: 11.7 ms left sleeps 11, and the rest carries over
        // because the deadline stays put.
        uint64_t ms = (nextFrame_ - now) * 1000 / freq;
        if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
    }
}

// Both numbers must use up all the text on their side of the x, so "720x", "720 x 1280" and
// "720x1280px" fail. The outputs are written only on success.
bool Window::ParseSize(std::string_view text, int& width, int& height) {
    auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    auto a = std::from_chars(text.data(), text.data() + x, w);
    auto b = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
    if (a.ec != std::errc() || a.ptr != text.data() + x || b.ec != std::errc() || b.ptr != text.data() + text.size())
        return false;
    if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace eng
