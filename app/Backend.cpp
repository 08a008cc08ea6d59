#include "app/Backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/WindowInput.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/render/WindowPlacement.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "platform/browser/Browser.h"

namespace wv {
namespace {

// A frame that took longer than this (a stall, a dragged window) counts as this long, so game
// time never leaps.
constexpr double kLongestFrame = 0.1;

// "[Window] cannot start video: x" -> "cannot start video: x"
std::string WithoutTag(const std::string& message) {
    if (message.empty() || message[0] != '[') return message;
    size_t end = message.find("] ");
    return end == std::string::npos ? message : message.substr(end + 2);
}

class SdlBackend {
public:
    // Starts the video system; the window itself opens in Show, before the first frame is drawn.
    bool Open(const eng::AppOptions& o) {
        headless_ = o.headless;
        options_ = o;
        eng::Screen::SetSize(o.width, o.height);
        if (headless_) return true;
        lastCounter_ = SDL_GetPerformanceCounter();
        return Opening([] { return eng::Window::StartVideo(); });
    }

    bool Show() {
        if (headless_ || window_) return true;
        Opening([&] { return bool(window_ = eng::Window::Open(WindowFor(options_))); });
        if (!window_) return false;
        renderer_ = std::make_unique<eng::Renderer>(window_->Sdl());
        // Links go to the system browser only from a window a player sees, never from test runs.
        std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver != "offscreen" && driver != "dummy")
            plat::Browser::SetOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
        FollowWindowSize();
        return true;
    }

    bool PollEvents() {
        if (!window_) return true;
        eng::InputEvents events;
        window_->PollEvents(events);
        std::erase_if(events.keys, [this](const std::string& k) { return WindowKey(k); });
        if (events.resized) FollowWindowSize();
        for (auto change : events.windowChanges) Follow(change);
        eng::WindowInput::Feed(events);
        return !events.quit;
    }

    void Present() {
        if (!renderer_) return;
        eng::UiRenderer::DrawFrame(*renderer_, list_);
        renderer_->EndFrame();
        window_->Pace();
    }

    // The tree as it stands now, drawn again (windowed) or on an offscreen surface made on first use.
    void Screenshot(const std::string& path) {
        if (!renderer_ && !headless_ && !Show()) return;  // a shot before the first frame was drawn
        if (!renderer_) {
            window_ = eng::Window::Offscreen(eng::Screen::width, eng::Screen::height);
            if (!window_) {
                eng::Log::Error("[App] no offscreen surface for the screenshot " + path);
                return;
            }
            renderer_ = std::make_unique<eng::Renderer>(window_->Sdl());
        }
        // Layout as of this moment: a shot taken between frames sees what the next frame shows.
        eng::UiSystem::Refresh();
        eng::UiRenderer::DrawFrame(*renderer_, list_);
        if (renderer_->SaveScreenshot(path)) eng::Log::Info("[App] screenshot " + path);
        renderer_->EndFrame(/*present*/ false);
    }

    double FrameSeconds() {
        uint64_t now = SDL_GetPerformanceCounter();
        double dt = double(now - lastCounter_) / double(SDL_GetPerformanceFrequency());
        lastCounter_ = now;
        return std::clamp(dt, 0.0, kLongestFrame);
    }

    // A key the window answers itself (full screen) goes no further; any other reaches the game.
    void Key(const std::string& name) {
        if (!WindowKey(name)) eng::Input::InjectKey(name);
    }

    // As a player drags the window's corner; headless, the screen itself takes the size.
    void Resize(int width, int height) {
        if (headless_) {
            eng::Screen::SetSize(width, height);
            renderer_.reset();  // the next screenshot draws on a surface of the new size
            window_.reset();
            return;
        }
        if (window_) {
            window_->SetSize(width, height);
            return;
        }
        // Before the first frame the window is not open yet: it opens at this size.
        options_.width = width;
        options_.height = height;
        options_.sizeGiven = true;
        eng::Screen::SetSize(width, height);
    }

    void Close() {
        // Where the player left the window is where it opens next time.
        if (window_ && !window_->IsOffscreen()) eng::Placement::Save(eng::Placement::DefaultFile(), window_->Placement());
        renderer_.reset();
        window_.reset();
        // A sound device left open for the process's end stays so (see Audio::ShutdownForExit).
        if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_WasInit(0) & ~Uint32(SDL_INIT_AUDIO));
        else SDL_Quit();
    }

private:
    // Runs a step of opening the window. The window logs why it failed; the player gets that as
    // one line, not several.
    bool Opening(const std::function<bool()>& step) {
        std::string reason;
        std::vector<eng::LogEntry> opening;
        bool ok = false;
        {
            eng::LogCapture capture;
            eng::Log::SetEcho(false);
            ok = step();
            eng::Log::SetEcho(!options_.dumpTree);
            opening = capture.Entries();
        }
        // Written again once the capture has ended, so they reach the log and do not grow what is read.
        for (auto& e : opening)
            if (e.level >= eng::LogLevel::Error) reason = WithoutTag(e.message);
            else eng::Log::Write(e.level, e.message);
        if (!ok)
            std::fprintf(stderr, "wordvesko: cannot open a window (%s); use --headless to run without a display\n",
                         reason.empty() ? "no display" : reason.c_str());
        return ok;
    }

    // A window without focus, or minimised, is the game sent to the background: the engine hears
    // focus and pause as a phone would report them (so the store is saved, the session clock
    // and the timers pause), and the way back in reverse.
    void Follow(eng::InputEvents::WindowChange change) {
        using W = eng::InputEvents::WindowChange;
        eng::Engine& engine = eng::Engine::Instance();
        if (change == W::FocusLost && focused_) {
            focused_ = false;
            engine.SendFocus(false);
        } else if (change == W::Minimized) {
            minimized_ = true;
        } else if (change == W::Restored) {
            minimized_ = false;
        }
        const bool background = !focused_ || minimized_;
        if (change == W::FocusGained && !focused_) {
            focused_ = true;
            if (paused_ && !minimized_) {
                paused_ = false;
                engine.SendPause(false);
            }
            engine.SendFocus(true);
            return;
        }
        if (background != paused_) {
            paused_ = background;
            engine.SendPause(background);
        }
    }

    // With no --size: the place the player left the window at while it still fits a display,
    // else the largest portrait window the main display's free area takes.
    static eng::Window::Options WindowFor(const eng::AppOptions& o) {
        eng::Window::Options wo;
        wo.minWidth = eng::Placement::kMinWidth;
        wo.minHeight = eng::Placement::kMinHeight;
        wo.width = o.width;
        wo.height = o.height;
        if (o.sizeGiven) return wo;
        if (auto stored = eng::Placement::Load(eng::Placement::DefaultFile())) {
            if (auto p = eng::Placement::Usable(*stored, eng::Window::DisplayAreas())) {
                wo.place = p->rect;
                wo.fullscreen = p->fullscreen;
                return wo;
            }
            eng::Log::Info("[Window] the stored window place fits no display now; fitting the window to the screen");
        }
        auto usable = eng::Window::UsableAreas();
        if (!usable.empty()) wo.place = eng::Placement::FirstWindow(usable.front());
        return wo;
    }

    // F11 and Alt+Enter switch full screen, as desktop games do.
    bool WindowKey(const std::string& name) {
        if (name != "f11" && name != "alt+return" && name != "alt+keypad_enter") return false;
        if (window_ && !window_->IsOffscreen()) window_->SetFullscreen(!window_->IsFullscreen());
        return true;
    }

    void FollowWindowSize() {
        eng::Vec2 s = window_->Size();
        eng::Screen::SetSize(int(s.x), int(s.y));
    }

    bool headless_ = false;
    eng::AppOptions options_;
    bool focused_ = true, minimized_ = false, paused_ = false;
    std::unique_ptr<eng::Window> window_;
    std::unique_ptr<eng::Renderer> renderer_;
    eng::DrawList list_;
    uint64_t lastCounter_ = 0;
};

}  // namespace

eng::RunnerBackend MakeBackend(const eng::AppOptions&) {
    auto sdl = std::make_shared<SdlBackend>();
    eng::RunnerBackend b;
    b.open = [sdl](const eng::AppOptions& o) { return sdl->Open(o); };
    b.show = [sdl] { return sdl->Show(); };
    b.pollEvents = [sdl] { return sdl->PollEvents(); };
    b.present = [sdl] { sdl->Present(); };
    b.screenshot = [sdl](const std::string& path) { sdl->Screenshot(path); };
    b.press = [](float x, float y) { eng::Input::InjectPointerDown(x, y); };
    b.move = [](float x, float y) { eng::Input::InjectPointerMove(x, y); };
    b.release = [] { eng::Input::InjectPointerUp(); };
    b.wheel = [](float notches) { eng::Input::InjectScroll(0, notches); };
    b.key = [sdl](const std::string& name) { sdl->Key(name); };
    b.resize = [sdl](int w, int h) { sdl->Resize(w, h); };
    b.text = [](const std::string& typed) { eng::Input::InjectText(typed); };
    b.drop = [](const std::string& path) { eng::Input::InjectDroppedFile(path); };
    b.frameSeconds = [sdl] { return sdl->FrameSeconds(); };
    b.close = [sdl] { sdl->Close(); };
    return b;
}

}  // namespace wv
